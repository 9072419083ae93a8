#pragma once

#include <string_view>
#include <vector>

#include "i18n/textmark.h"

// The design of the window: every control with its container, place, size, caption and look, in
// twips as the window was drawn, one table per container. The captions are the window's Chinese
// source texts; the window shows them translated in their catalogue context.
namespace layout {

// The catalogue contexts of the captions: the design's own, and the register map's (the value
// grid's captions and units).
inline constexpr const char *kLayoutContext = "Layout";
inline constexpr const char *kRegistersContext = "Registers";

inline constexpr int kTwipsPerPixel = 15;  // at 96 dots per inch

// Twips to pixels, to the nearest pixel.
constexpr int px(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

enum class Kind {
    Frame,      // group box; its caption is the title, none for a plain border
    Picture,    // borderless picture box, a container
    Label,
    Text,       // single-line text box; caption is the text at start
    MultiText,  // text box of several lines
    Button,
    List,       // combo list; caption is the text at start
    Image,      // picture stretched to the control; caption is the picture's file name
    Line,       // straight line; x, y, w, h hold its two ends x1, y1, x2, y2
};

// Look of a control, ORed together.
enum Style : unsigned {
    Plain = 0,
    Grey = 1u << 0,      // opaque, light grey background (labels, frames, picture box)
    RedText = 1u << 1,
    NavyText = 1u << 2,
    Centred = 1u << 3,   // text centred
    Hidden = 1u << 4,
    Disabled = 1u << 5,  // shown greyed
    UnitFont = 1u << 6,  // Arial 10.5 pt instead of the window's font
};

struct Control {
    Kind kind;
    std::string_view name;     // the control's name, shared by the members of an array
    int index;                 // index in its array; kNotArray for a single control
    int x, y, w, h;            // twips, from the top-left corner of the container
    std::string_view caption;
    unsigned style;
    const char *context = kLayoutContext;  // of the caption in the catalogue
};

inline constexpr int kNotArray = -1;

// The controls of one container, in the order of the design; later ones lie above earlier ones.
struct Container {
    std::string_view name;     // "frmMain" for the window's client area
    std::vector<Control> controls;
};

// Every container, parents before their children: the window, Frame5, Frame12, Frame10, Frame3,
// Frame1, Picture2. The captions and units of the value grid in Frame3 are the register map's.
const std::vector<Container> &containers();

// The window.
inline constexpr std::string_view kWindowName = "frmMain";
inline constexpr std::string_view kCaption = VR_TEXT("Layout", "VR2750K一体式看板工具软件");
inline constexpr int kClientWidth = 12330;
inline constexpr int kClientHeight = 10920;

// The tooltip of the three status lamps.
inline constexpr std::string_view kLampTip = VR_TEXT("Layout", "数据采集通讯状态指示");

// The entries of the baud list in the design, with the numbers attached to them. Start-up
// replaces them before anything reads the list.
struct ListEntry {
    std::string_view text;
    int data;
};
inline constexpr ListEntry kDesignBauds[] = {{"9600", 2400}, {"19200", 4800}};

} // namespace layout
