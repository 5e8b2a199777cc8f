// The window asks for the fonts its captions were designed in ("宋体",
// "楷体_GB2312", "隶书"). These map them to the free CJK fonts the program
// depends on, with further CJK faces as fallbacks, so that no Chinese caption
// ever shows as empty boxes.
#pragma once

namespace velmora::ui {

void installFontSubstitutions();

}  // namespace velmora::ui
