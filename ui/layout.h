// What the main window shows when it opens: every control with its place,
// size, caption, font and colour, and the menu bar. Places and sizes are in
// twips (1/1440 inch) from the top-left corner of the client area; they are
// turned into pixels once, by toPixels, when the window builds its controls.
#pragma once

#include <string_view>

namespace velmora::ui {

inline constexpr int TWIPS_PER_PIXEL = 15;  // at 96 dots per inch

constexpr int toPixels(int twips) { return twips / TWIPS_PER_PIXEL; }

// The client area below the menu bar.
inline constexpr int CLIENT_WIDTH_TWIPS = 7425;
inline constexpr int CLIENT_HEIGHT_TWIPS = 6075;

enum class ControlKind { Label, TextBox, Button, Picture, Line };
enum class Align { Left, Centre };

struct Rgb {
    int r = -1, g = -1, b = -1;  // -1: the toolkit's default text colour
    constexpr bool isDefault() const { return r < 0; }
};

struct ControlDesign {
    std::string_view name;  // object name
    ControlKind kind;
    int left, top, width, height;  // twips; a line's height is 0
    std::string_view caption;      // initial caption (labels and buttons)
    std::string_view family;       // empty: the toolkit's default font
    double points;
    bool bold;
    Rgb colour;
    Align align;
    bool transparent;  // shows the picture box through
};

inline constexpr Rgb DEFAULT_COLOUR{};
inline constexpr std::string_view NO_RESULT = "?";  // a result label before a computation
inline constexpr std::string_view SONG = "宋体";
inline constexpr std::string_view KAI = "楷体_GB2312";
inline constexpr std::string_view LI = "隶书";

// Creation order is the stacking order: the picture box comes first so that
// the labels drawn over it stay on top.
inline constexpr ControlDesign CONTROLS[] = {
    // picture area
    {"Image1", ControlKind::Picture, 960, 240, 5400, 2205, "", "", 0, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label14", ControlKind::Label, 2640, 720, 2265, 525, "Velmora", KAI, 26.25, true, {0, 0, 64}, Align::Centre, true},
    {"Label15", ControlKind::Label, 2040, 1560, 3390, 360, "临界水深、正常水深", SONG, 18, true, {255, 255, 255}, Align::Left, true},
    {"Label16", ControlKind::Label, 3600, 240, 180, 285, "", LI, 14.25, true, {255, 0, 0}, Align::Centre, true},
    {"Label17", ControlKind::Label, 1560, 600, 120, 240, "", SONG, 12, false, {64, 0, 0}, Align::Left, true},
    {"Label18", ControlKind::Label, 1560, 960, 120, 240, "", SONG, 12, false, {64, 0, 0}, Align::Left, true},
    {"Label19", ControlKind::Label, 1560, 1320, 120, 240, "", SONG, 12, false, {64, 0, 0}, Align::Left, true},
    {"Label20", ControlKind::Label, 1560, 1680, 120, 240, "", SONG, 12, false, {64, 0, 0}, Align::Left, true},
    {"Label21", ControlKind::Label, 1560, 2040, 120, 240, "", SONG, 12, false, {64, 0, 0}, Align::Left, true},

    // input area
    {"Label1", ControlKind::Label, 960, 2520, 1035, 210, "明渠流量Q", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text1", ControlKind::TextBox, 2040, 2520, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label3", ControlKind::Label, 960, 2880, 1035, 210, "明渠糙率n", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text2", ControlKind::TextBox, 2040, 2880, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label5", ControlKind::Label, 960, 3240, 1035, 210, "断面参数F", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text3", ControlKind::TextBox, 2040, 3240, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label2", ControlKind::Label, 3960, 2520, 1035, 210, "明渠底坡i", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text4", ControlKind::TextBox, 5040, 2520, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label4", ControlKind::Label, 3960, 2880, 1035, 210, "边坡系数m", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text5", ControlKind::TextBox, 5040, 2880, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label6", ControlKind::Label, 3480, 3240, 1485, 210, "U型底部园心角", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Text6", ControlKind::TextBox, 5040, 3240, 1335, 270, "", SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},

    {"Line1", ControlKind::Line, 840, 3720, 5640, 0, "", "", 0, false, DEFAULT_COLOUR, Align::Left, false},

    // result area
    {"Label7", ControlKind::Label, 1080, 3960, 1395, 210, "临界水深(m)=", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Label10", ControlKind::Label, 2520, 3960, 105, 210, NO_RESULT, SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label8", ControlKind::Label, 1080, 4440, 1395, 210, "临界底坡(i)=", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Label11", ControlKind::Label, 2520, 4440, 105, 210, NO_RESULT, SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label9", ControlKind::Label, 1080, 4920, 1395, 210, "正常水深(m)=", SONG, 10.5, true, DEFAULT_COLOUR, Align::Left, false},
    {"Label12", ControlKind::Label, 2520, 4920, 105, 210, NO_RESULT, SONG, 10.5, false, DEFAULT_COLOUR, Align::Left, false},
    {"Command1", ControlKind::Button, 4320, 3960, 1935, 495, "计 算", LI, 14.25, true, DEFAULT_COLOUR, Align::Left, false},
    {"Command2", ControlKind::Button, 4320, 4680, 1935, 495, "退 出", LI, 14.25, true, DEFAULT_COLOUR, Align::Left, false},

    // footer
    {"Line2", ControlKind::Line, 840, 5400, 5640, 0, "", "", 0, false, DEFAULT_COLOUR, Align::Left, false},
    {"Label13", ControlKind::Label, 1200, 5520, 4320, 240, "明渠水力计算 · Velmora 开发组 制作", LI, 12, false, {255, 0, 0}, Align::Left, false},
    {"Label22", ControlKind::Label, 5520, 5760, 1035, 180, "1998年11月", SONG, 9, true, DEFAULT_COLOUR, Align::Left, false},
};

// Keyboard focus order.
inline constexpr std::string_view FOCUS_ORDER[] = {
    "Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Command1", "Command2",
};

// Menu bar, left to right. An entry with a parent lies in that submenu; an
// entry that others name as parent is a submenu and does nothing itself.
struct MenuItem {
    std::string_view name;
    std::string_view caption;
    std::string_view parent;  // empty: on the menu bar itself
};

inline constexpr MenuItem MENUS[] = {
    {"jxdm", "矩形断面", ""},
    {"txdm", "梯形断面", ""},
    {"sjxdm", "三角形断面", ""},
    {"puxdm", "抛物线断面", ""},
    {"uxdm", "U型断面", ""},
    {"DNXS", "动能系数", ""},
    {"dnxs1", "Vf=1.00", "DNXS"},
    {"DNXS3", "Vf=1.05", "DNXS"},
    {"dnxs2", "Vf=1.10", "DNXS"},
    {"help", "使用帮助", ""},
};

// What the section items load and select.
struct SectionItem {
    std::string_view action;
    std::string_view picture;  // file name in the picture folder
    double code;
};

inline constexpr SectionItem SECTION_ITEMS[] = {
    {"jxdm", "SX2.gif", 1},
    {"txdm", "SX3.gif", 2},
    {"sjxdm", "SX4.gif", 3},
    {"puxdm", "SX5.gif", 4},
    {"uxdm", "SX6.gif", 5},
};

// The kinetic-energy coefficient behind each item of the 动能系数 submenu.
struct AlphaItem {
    std::string_view action;
    double value;
};

inline constexpr AlphaItem ALPHA_ITEMS[] = {
    {"dnxs1", 1.0},
    {"DNXS3", 1.05},
    {"dnxs2", 1.1},
};

// The help command's heading and its five lines, shown in Label16 and
// Label17 to Label21.
inline constexpr std::string_view HELP_HEADING = "使用说明";
inline constexpr std::string_view HELP_LINES[] = {
    "1、明渠流量Q的单位为（M3/S）；",
    "2、断面参数F的单位为（M）；",
    "3、U型断面底部园心角单位为（度）；",
    "4、明渠为平坡及反坡时，正常水深无意义；",
    "5、程序内定动能系数为1.05。",
};

inline constexpr std::string_view WINDOW_CAPTION = "Velmora";
inline constexpr std::string_view PHOTOGRAPH = ":/velmora/canal.jpg";
struct IconFile {
    std::string_view path;
    int side;  // pixels
};
inline constexpr IconFile ICONS[] = {
    {":/velmora/icons/velmora-16.png", 16},
    {":/velmora/icons/velmora-32.png", 32},
    {":/velmora/icons/velmora-48.png", 48},
};

}  // namespace velmora::ui
