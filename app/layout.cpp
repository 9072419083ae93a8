#include "app/layout.h"

#include "i18n/textmark.h"
#include "registers/registermap.h"

#include <array>
#include <iterator>
#include <string>

namespace layout {

namespace {

using K = Kind;
constexpr int kNo = kNotArray;
constexpr unsigned kHint = Grey | RedText;       // the range hints
constexpr unsigned kHintHidden = kHint | Hidden;  // the range hints that are hidden
constexpr unsigned kNote = Grey | NavyText;      // the examples beside the resistance boxes
constexpr unsigned kCounter = Grey | Centred;    // the two counters

// clang-format off
const std::vector<Control> kWindow = {
    // kind     name       index     x     y     w     h caption             style
    {K::Frame, "Frame5",   kNo,  120,  120, 2415, 6615, VR_TEXT("Layout", "串口设置"),         Grey},
    {K::Frame, "Frame12",  kNo,  120, 6960, 2415, 3855, VR_TEXT("Layout", "设备地址修改操作"), Grey},
    {K::Frame, "Frame10",  kNo, 2640,  120, 9615,  735, VR_TEXT("Layout", "MODBUS设置"),       Grey},
    {K::Frame, "Frame3",   kNo, 2640,  960, 9615, 9855, "",                 Grey},
};

const std::vector<Control> kFrame5 = {
    // kind         name             index     x     y     w     h caption               style
    {K::Label,     "Label3",         kNo,  360,  240, 1092,  252, VR_TEXT("Layout", "串口号"),             Grey},
    {K::List,      "Combo1",         kNo, 1080,  240,  855,  300, "COM4",               Plain},
    {K::Label,     "Label5",           2,  360,  600,  612,  252, VR_TEXT("Layout", "波特率"),             Grey},
    {K::List,      "Combo2",         kNo, 1080,  600,  855,  300, "",                   Plain},
    {K::Label,     "Label5",           0,  360,  960,  612,  252, VR_TEXT("Layout", "校验位"),             Grey},
    {K::List,      "Combo3",         kNo, 1080,  960,  855,  300, VR_TEXT("Layout", "无校验"),             Plain},
    {K::Label,     "Label5",           1,  360, 1320,  612,  252, VR_TEXT("Layout", "数据位"),             Grey},
    {K::List,      "Combo4",         kNo, 1080, 1320,  855,  300, "8",                  Plain},
    {K::Label,     "Label5",           3,  360, 1680,  612,  252, VR_TEXT("Layout", "停止位"),             Grey},
    {K::List,      "Combo5",         kNo, 1080, 1680,  855,  300, "1",                  Plain},
    {K::Picture,   "Picture2",       kNo,  600, 2160,  900,  255, "",                   Grey},
    {K::Button,    "cmdCom",         kNo,  120, 2520,  975,  375, VR_TEXT("Layout", "打开串口"),           Plain},
    {K::Button,    "Command1",       kNo, 1320, 2520,  975,  375, VR_TEXT("Layout", "关闭串口"),           Plain},
    {K::Label,     "Label7",         kNo,  120, 3000, 1335,  255, VR_TEXT("Layout", "串口发送数据"),       Grey},
    {K::MultiText, "txtCommand",     kNo,  120, 3360, 2175,  435, "",                   Plain},
    {K::Label,     "Label1",           0,  120, 3840, 1335,  255, VR_TEXT("Layout", "串口接收数据"),       Grey},
    {K::MultiText, "txtState",       kNo,  120, 4080, 2175, 1455, "",                   Plain},
    {K::Label,     "Label1",           1,  120, 5640, 1935,  255, VR_TEXT("Layout", "成功接收/循环 计数"), Grey},
    {K::Label,     "lblErrCounter",  kNo,  120, 6000,  975,  255, "0",                  kCounter},
    {K::Label,     "lblCounter",     kNo, 1320, 6000,  975,  255, "0",                  kCounter},
    {K::Line,      "Line1",            0, 1200, 6000, 1080, 6240, "",                   Plain},
};

const std::vector<Control> kFrame12 = {
    // kind      name           index    x     y     w    h caption                 style
    {K::Label,  "Label2",         7, 240,  390, 1815, 255, VR_TEXT("Layout", "将地址      修改为  "), Grey},
    {K::Text,   "txtSetID",       0, 840,  360,  435, 270, "1",                    Plain},
    {K::Text,   "txtSetID",       1, 720,  840,  555, 270, "1",                    Plain},
    {K::Button, "cmdChangeID",  kNo, 360, 1200, 1215, 375, VR_TEXT("Layout", "执行"),                 Plain},
    {K::Button, "cmdReadAdd",   kNo, 360, 1680, 1215, 375, VR_TEXT("Layout", "读地址"),               Plain},
};

const std::vector<Control> kFrame10 = {
    // kind     name             index     x    y    w    h caption     style
    {K::Label, "Label8",           0,  120, 360, 855, 255, VR_TEXT("Layout", "设备地址"), Grey},
    {K::Text,  "txtStationID",   kNo,  840, 360, 495, 270, "2",        Centred},
    {K::Label, "Label8",           3, 1560, 360, 855, 255, VR_TEXT("Layout", "功 能 码"), Grey},
    {K::Text,  "txtFunID",       kNo, 2280, 360, 495, 270, "3",        Centred},
    {K::Label, "Label8",           1, 2880, 360, 855, 255, VR_TEXT("Layout", "超始地址"), Grey},
    {K::Text,  "txtStartID",     kNo, 3600, 360, 495, 270, "0",        Centred},
    {K::Label, "Label8",           2, 4320, 360, 735, 255, VR_TEXT("Layout", "数据长度"), Grey},
    {K::Text,  "txtDataLength",  kNo, 5040, 360, 495, 270, "24",       Centred},
};
static_assert(registers::kRegisterCount == 24, "txtDataLength's caption polls every register");

// Frame3 besides its value grid.
const std::vector<Control> kFrame3 = {
    // kind      name           index      x     y     w     h caption                    style
    {K::Line,   "Line5",        kNo,  9480, 2520,  360, 2520, "",                        Plain},
    {K::Label,  "Label8",         4,  6120, 1320, 1215,  255, VR_TEXT("Layout", "定时时长(ms)"),            Grey},
    {K::Text,   "txtTimerSet",  kNo,  7440, 1320,  615,  270, "1000",                    Plain},
    // Below the interval box, right-aligned with it: the trend window (not in the first design).
    {K::Button, "cmdTrend",     kNo,  7080, 1800,  975,  375, VR_TEXT("Layout", "趋势图"),                  Plain},
    {K::Line,   "Line2",        kNo,  -360, 9120, 9480, 9120, "",                        Plain},
    {K::Button, "comDoOnce",    kNo,  1800, 9240,  975,  375, VR_TEXT("Layout", "单次"),                    Plain},
    {K::Button, "cmdOneM",      kNo,  3840, 9240,  975,  375, VR_TEXT("Layout", "循环"),                    Plain},
    {K::Button, "cmdStopOnce",  kNo,  5880, 9240,  855,  375, VR_TEXT("Layout", "停止"),                    Plain},
    {K::Frame,  "Frame1",       kNo,  5040, 3480, 4455, 2415, VR_TEXT("Layout", "土壤温度校准"),            Grey},
    // Range hints, never seen: hidden, or beyond the frame's right edge.
    {K::Label,  "Label2",         0,  9720, 2760, 2055,  255, VR_TEXT("Layout", "值范围为：750-9000"),      kHintHidden},
    {K::Label,  "Label2",         1, 10200, 4200, 2175,  255, VR_TEXT("Layout", "值范围为：-10.00到10.00"), kHint},
    {K::Label,  "Label2",         2,  9720, 2040, 2055,  255, VR_TEXT("Layout", "值范围为：1，2，4，8"),    kHintHidden},
    {K::Label,  "Label2",         4, 10200, 3840, 2175,  255, VR_TEXT("Layout", "值范围为：-10.00到10.00"), kHint},
    {K::Label,  "Label2",         6,  9720, 2400, 2175,  255, VR_TEXT("Layout", "值范围为：4000-4095"),     kHintHidden},
};

// One row of the value grid in Frame3: at the row's y the row-number label Label4 (x 600), the
// caption label lblDanWei (x 1080), the value box txtValue(r) (x 3000) and at x 4080 either the
// unit label lblDanWei (the measurements, rows 0 to 5) or the button cmdSet(r - 6). As the
// register map has it, the caption of a live reading is greyed, and the button of a setting the
// window does not write is hidden.
struct GridRow {
    int y;
    int label4;       // index of the row-number label
    int caption;      // lblDanWei index of the caption
    int captionY;
    int captionW;
    int captionH;
    int unit;         // lblDanWei index of the unit; kNo in rows with a button
    int unitW;
    int rightY;       // y of the unit label or of the button
};

constexpr GridRow kGrid[] = {
    //  y  Label4 caption    capY   capW  capH    unit  unitW  rightY
    { 360,      0,      2,    360,  1395,  225,      0,   855,    360},
    { 713,      1,      1,    713,  1395,  225,      3,   615,    720},
    {1066,      2,      8,   1066,  1395,  225,     10,   615,   1080},
    {1419,      3,     12,   1419,  1395,  225,     14,   855,   1440},
    {1772,      4,      9,   1772,   915,  225,     13,   615,   1800},
    {2125,      5,     24,   2125,   915,  225,     25,   615,   2160},
    {2715,      6,      6,   2715,  1395,  225,    kNo,     0,   2760},
    {3075,      7,      5,   3075,  1395,  225,    kNo,     0,   3105},
    {3420,      8,      4,   3420,  1395,  225,    kNo,     0,   3465},
    {3780,      9,      7,   3780,  1395,  225,    kNo,     0,   3810},
    {4125,     10,     11,   4125,  1875,  225,    kNo,     0,   4155},
    {4485,     11,     15,   4485,  1875,  225,    kNo,     0,   4515},
    {4830,     12,     17,   4800,  1875,  225,    kNo,     0,   4860},
    {5190,     20,     18,   5190,  1875,  225,    kNo,     0,   5205},
    {5535,     19,     19,   5520,  1875,  225,    kNo,     0,   5565},
    {5895,     18,     20,   5880,  1875,  225,    kNo,     0,   5910},
    {6255,     17,     21,   6255,  1875,  225,    kNo,     0,   6255},
    {6600,     16,     22,   6600,  1875,  225,    kNo,     0,   6615},
    {6960,     15,     23,   6960,  1875,  225,    kNo,     0,   6960},
    {7320,     14,     16,   7320,  1875,  300,    kNo,     0,   7320},
    {7695,     13,     26,   7680,  1875,  225,    kNo,     0,   7710},
    {8040,     21,     27,   8040,  1875,  225,    kNo,     0,   8055},
    {8400,     22,     28,   8400,  1875,  225,    kNo,     0,   8415},
    {8760,     23,     29,   8760,  1875,  225,    kNo,     0,   8760},
};
static_assert(std::size(kGrid) == registers::kRegisterCount, "one grid row per register");

const std::vector<Control> kFrame1 = {
    // kind      name            index     x     y     w    h caption                     style
    {K::Label,  "lblAlarm",       14,  120,  360,  975, 255, VR_TEXT("Layout", "电压最小值"),               Grey},
    {K::Text,   "txtVoltageL",   kNo, 1200,  360,  855, 270, "2352",                     Plain},
    {K::Button, "cmdReadVL",     kNo, 2160,  360,  615, 255, VR_TEXT("Layout", "读"),                       Plain},
    {K::Label,  "lblAlarm",       15,  120,  720,  975, 255, VR_TEXT("Layout", "电压最大值"),               Grey},
    {K::Text,   "txtVoltageH",   kNo, 1200,  720,  855, 270, "352",                      Plain},
    {K::Button, "cmdReadVH",     kNo, 2160,  720,  615, 255, VR_TEXT("Layout", "读"),                       Plain},
    {K::Label,  "lblAlarm",       16,  120, 1080,  975, 255, VR_TEXT("Layout", "低温电阻值"),               Grey},
    {K::Text,   "txtDisplayLS",  kNo, 1200, 1080,  855, 270, "107.79",                   Plain},
    {K::Label,  "Label14",         0, 2160, 1080, 2175, 255, VR_TEXT("Layout", "比如20度时，此值为107.79"), kNote},
    {K::Label,  "lblAlarm",       17,  120, 1440,  975, 255, VR_TEXT("Layout", "高温电阻值"),               Grey},
    {K::Text,   "txtDisplayHS",  kNo, 1200, 1440,  855, 270, "119.4",                    Plain},
    {K::Label,  "Label15",         0, 2160, 1440, 2175, 255, VR_TEXT("Layout", "比如50度时，此值为119.4"),  kNote},
    {K::Button, "cmdCatalute",   kNo,  840, 1920, 1215, 375, VR_TEXT("Layout", "计数参数"),                 Plain},
    {K::Button, "cmdReset",        0, 2880, 1920, 1215, 375, VR_TEXT("Layout", "参数复位"),                 Plain},
};

const std::vector<Control> kPicture2 = {
    // kind     name               index    x  y    w    h caption            style
    {K::Image, "imgConnected",     kNo, 360, 0, 240, 240, "lamp-green.png",  Plain},
    {K::Image, "ImgYellow",        kNo, 360, 0, 240, 240, "lamp-yellow.png", Plain},
    {K::Image, "imgNotConnected",  kNo, 360, 0, 225, 240, "lamp-red.png",    Plain},
};
// clang-format on

// Row numbers as texts; the grid's labels point into them.
const std::array<std::string, registers::kRegisterCount> &rowNumbers()
{
    static const std::array<std::string, registers::kRegisterCount> numbers = [] {
        std::array<std::string, registers::kRegisterCount> n;
        for (int r = 0; r < registers::kRegisterCount; ++r)
            n[r] = std::to_string(r);
        return n;
    }();
    return numbers;
}

// The columns of the grid, and the sizes its rows share.
constexpr int kNumberX = 600, kNumberSize = 255;
constexpr int kCaptionX = 1080;
constexpr int kValueX = 3000, kValueW = 1000, kValueH = 270;
constexpr int kRightX = 4080, kUnitH = 255, kSetW = 855, kSetH = 275;

// Frame3: the value grid, row by row, then the other controls.
std::vector<Control> frame3()
{
    const auto &map = registers::registerMap();
    std::vector<Control> controls;
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const GridRow &g = kGrid[r];
        controls.push_back({K::Label, "Label4", g.label4, kNumberX, g.y, kNumberSize, kNumberSize,
                            rowNumbers()[r], Grey});
        controls.push_back({K::Label, "lblDanWei", g.caption, kCaptionX, g.captionY, g.captionW,
                            g.captionH, map[r].caption, map[r].live ? Disabled : Plain,
                            kRegistersContext});
        controls.push_back({K::Text, "txtValue", r, kValueX, g.y, kValueW, kValueH, "0", Centred});
        if (map[r].setting == registers::kNoSetting) {
            controls.push_back({K::Label, "lblDanWei", g.unit, kRightX, g.rightY, g.unitW, kUnitH,
                                map[r].unit, RedText | UnitFont, kRegistersContext});
        } else {
            const unsigned style = map[r].windowWrites ? Plain : Hidden;
            controls.push_back({K::Button, "cmdSet", r - registers::kFirstSetting, kRightX,
                                g.rightY, kSetW, kSetH, VR_TEXT("Layout", "设置"), style});
        }
    }
    controls.insert(controls.end(), kFrame3.begin(), kFrame3.end());
    return controls;
}

} // namespace

const std::vector<Container> &containers()
{
    static const std::vector<Container> all = {
        {kWindowName, kWindow}, {"Frame5", kFrame5}, {"Frame12", kFrame12},
        {"Frame10", kFrame10},  {"Frame3", frame3()}, {"Frame1", kFrame1},
        {"Picture2", kPicture2},
    };
    return all;
}

} // namespace layout
