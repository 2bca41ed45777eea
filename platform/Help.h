// The application's help file and the help viewer that shows it.
#pragma once

#include <string>

namespace platform {

class HelpViewer;

// The help file of a program in `programFolder`: the folder text followed by
// "/Pellimo.chm", joined as they stand ("/" gives "//Pellimo.chm").
std::string HelpFileName(const std::string& programFolder);

// The application's help file, named once at start-up; "" until then.
void SetHelpFile(const std::string& helpFile);
const std::string& HelpFile();

// Opens `helpFile` in the help viewer at its start page and returns at once.
// While the viewer is open it is brought to the front instead, so there is
// never a second one. A file that cannot be opened is reported in the viewer.
// Closing the viewer does not end the program.
void ShowHelp(const std::string& helpFile);

// The open help viewer, or nullptr when none is open.
HelpViewer* OpenHelpViewer();

}  // namespace platform
