// The names of the bitmaps an export writes, spelled out, so that no test
// spells them with a rule of its own: frame k of "anim.gif" becomes
// kAnimFrames.at(k), its number three digits long at least; the strip of n
// frames becomes kAnimStrips.at(n). A GIF with another name gives the same
// names with its own base name in place of "anim".
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace fixture {

inline const std::map<int, std::string> kAnimFrames = {
    {0, "anim 000.bmp"},    {1, "anim 001.bmp"},    {2, "anim 002.bmp"},    {3, "anim 003.bmp"},
    {4, "anim 004.bmp"},    {5, "anim 005.bmp"},    {6, "anim 006.bmp"},    {7, "anim 007.bmp"},
    {8, "anim 008.bmp"},    {9, "anim 009.bmp"},    {10, "anim 010.bmp"},   {11, "anim 011.bmp"},
    {12, "anim 012.bmp"},   {99, "anim 099.bmp"},   {100, "anim 100.bmp"},  {101, "anim 101.bmp"},
    {999, "anim 999.bmp"},  {1000, "anim 1000.bmp"}, {1234, "anim 1234.bmp"}, {9999, "anim 9999.bmp"},
};

inline const std::map<int, std::string> kAnimStrips = {
    {1, "anim (1vues).bmp"},   {2, "anim (2vues).bmp"},   {3, "anim (3vues).bmp"},
    {4, "anim (4vues).bmp"},   {12, "anim (12vues).bmp"}, {10000, "anim (10000vues).bmp"},
};

// The names above for a GIF named `base` + ".gif". Throw std::out_of_range
// for a frame or a count that the tables do not list.
std::string FrameBitmap(std::string_view base, int frame);
std::string StripBitmap(std::string_view base, int frames);

// The frame whose bitmap `name` is, read back from a name "<base> <number>.bmp"
// whose number is spelled as the export spells it: three digits, or more
// without a leading zero. -1 for any other name.
int FrameOfBitmap(std::string_view base, std::string_view name);

}  // namespace fixture
