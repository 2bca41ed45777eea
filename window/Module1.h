// The region builder: the window's outline taken from its skin picture.
#pragma once

#include "Win32.h"

namespace platform {
class PictureBox;
}

// The window region of a picture: one rectangle for each run of pixels whose
// colour differs from pixel (0,0), merged into one region. 0 when there is none.
platform::win32::RegionHandle RegionFromPicture(platform::PictureBox& picture);
