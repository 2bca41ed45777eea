// Paths and folder listings for tests that look at what the program wrote.
#pragma once

#include <string>
#include <vector>

namespace fixture {

// `folder` + "/" + `name`.
std::string Join(const std::string& folder, const std::string& name);

// The names of the files in `folder`, hidden ones included, sorted byte by
// byte; no folders. Empty when the folder does not exist.
std::vector<std::string> FileNames(const std::string& folder);

}  // namespace fixture
