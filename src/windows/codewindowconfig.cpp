// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/codewindowconfig.h"

namespace stand {

namespace {

// The power frames are the same in both windows: only where the frames lie differs. The
// power-on frame's top is the window's, by language.
void addPowerFrames(std::vector<CodeWindowConfig::Place> &p, const char *powerOffParent, QRect powerOff,
                    QRect powerOn)
{
    // The two right-hand buttons are placed from the power-off frame's own width, 10 pixels in
    // from its right edge. For the projector's 442-wide frame, Command5 lands at x 252 and
    // Command6 at x 346. For the visualizer's 628-wide frame, they land at 438 and 532. Each frame
    // is appended before its children, so in places a parent always comes ahead of what it holds.
    // The power-on frame's parent is always "", whatever powerOffParent is.
    p.insert(p.end(), {
        {"powerOffFrame", powerOffParent, powerOff},
        {"Label12", "powerOffFrame", {10, 30, 86, 20}},
        {"Combo7", "powerOffFrame", {98, 26, 56, 24}},
        {"Label9", "powerOffFrame", {160, 30, 110, 20}},
        {"Command5", "powerOffFrame", {powerOff.width() - 190, 24, 86, 28}},
        {"Command6", "powerOffFrame", {powerOff.width() - 96, 24, 86, 28}},
        {"powerOnFrame", "", powerOn},
        {"Check1", "powerOnFrame", {10, 24, 240, 22}},
        {"Option6", "powerOnFrame", {10, 52, 160, 22}},
        {"Option7", "powerOnFrame", {176, 52, 180, 22}},
        {"Command7", "powerOnFrame", {366, 48, 90, 28}},
        {"Label10", "powerOnFrame", {10, 86, 130, 20}},
        {"Combo5", "powerOnFrame", {140, 82, 70, 24}},
        {"Label11", "powerOnFrame", {214, 86, 100, 20}},
        {"Combo6", "powerOnFrame", {314, 82, 70, 24}},
        {"Label8", "powerOnFrame", {388, 86, 20, 20}},
        {"Text7", "powerOnFrame", {414, 82, 50, 24}},
        {"Text8", "powerOnFrame", {468, 82, 50, 24}},
        {"Text2", "powerOnFrame", {522, 82, 60, 24}},
    });
}

// Returns by value. projectorWindowConfig keeps the only lasting copy.
CodeWindowConfig makeProjector()
{
    // The braced values follow the declaration order of CodeWindowConfig's fields, so adding or
    // moving a field there shifts every value here. Only zones 0 and 1 have model file keys; zones
    // 2–4 have nullptr. With pressRelease false, releaseKeys stays all null and both slot bases
    // are 0. The Picture1 place repeats pictureSize, 130 by 243. Every zone fits in it: the lowest
    // zone ends at y 205.
    CodeWindowConfig c{
        QStringLiteral("Form2"), Text::ProjectorCaption, Text::ProjectorCodeFrame, true,
        QStringLiteral("232Code"), QStringLiteral("name1.txt"),
        {"Open", "Close", nullptr, nullptr, nullptr}, {},
        false, 0, 0, true, true, PowerWait::ArmTimeout,
        true, QSize(620, 340), QSize(620, 338), 416, 562,
        CodeWindowConfig::Picture::ProjectorKeys, QSize(130, 243),
        {QRect(12, 24, 43, 45), QRect(12, 92, 43, 45), QRect(74, 24, 43, 45), QRect(74, 92, 43, 45),
         QRect(74, 160, 43, 45)},
        {
            {"codeWindowFrame", "", {6, 4, 608, 318}},
            {"Option1", "codeWindowFrame", {12, 22, 112, 22}},
            {"Option2", "codeWindowFrame", {128, 22, 112, 22}},
            {"Label6", "codeWindowFrame", {248, 25, 48, 20}},
            {"Combo3", "codeWindowFrame", {296, 22, 122, 24}},
            {"Label7", "codeWindowFrame", {428, 25, 48, 20}},
            {"Combo4", "codeWindowFrame", {476, 22, 122, 24}},
            {"Picture1", "codeWindowFrame", {12, 58, 130, 243}},
            {"codeFrame", "codeWindowFrame", {156, 54, 442, 176}},
            {"Option3", "codeFrame", {10, 24, 190, 22}},
            {"Option4", "codeFrame", {204, 24, 64, 22}},
            {"Label3", "codeFrame", {272, 27, 70, 20}},
            {"Combo1", "codeFrame", {342, 23, 92, 24}},
            {"Label1", "codeFrame", {10, 62, 60, 20}},
            {"Text1", "codeFrame", {74, 58, 360, 26}},
            {"Label2", "codeFrame", {10, 100, 60, 20}},
            {"Label15", "codeFrame", {74, 94, 360, 30}},
            {"Command1", "codeFrame", {74, 136, 104, 28}},
            {"Command2", "codeFrame", {202, 136, 104, 28}},
            {"Command3", "codeFrame", {330, 136, 104, 28}},
        }};
    // Power-off beside the picture, below the code frame.
    addPowerFrames(c.places, "codeWindowFrame", QRect(156, 236, 442, 70), QRect(6, 0, 608, 116));
    // The power-off frame starts 6 pixels below codeFrame, which spans y 54 to 230. It ends at
    // 306, inside codeWindowFrame's 318-pixel height.
    return c;
}

// Returns by value. visualizerWindowConfig keeps the only lasting copy.
CodeWindowConfig makeVisualizer()
{
    // With press and release both on, zone i sends slot i + 6 on press and i + 11 on release. For
    // brt+ (zone 2) that is slot 8 on press and 13 on release. Across all five zones this gives
    // press slots 6–10 and release slots 11–15. Both languages share one client size and one
    // power-on top, 496. Zones 0, 2 and 4 are in two rows: zone 4 sits on the lower row even
    // though it is last in order.
    CodeWindowConfig c{
        QStringLiteral("Form3"), Text::VisualizerCaption, Text::VisualizerCodeFrame, false,
        QStringLiteral("V232Code"), QStringLiteral("name2.txt"),
        {"tele", "wide", "brt+", "brt-", "lamp"},
        {"tele_stop", "wide_stop", "brt+_stop", "brt-_stop", "lamp_stop"},
        true, 6, 11, false, false, PowerWait::HoldQueue,
        false, QSize(640, 361), QSize(640, 361), 496, 496,
        CodeWindowConfig::Picture::CameraKeys, QSize(207, 122),
        {QRect(14, 9, 51, 37), QRect(14, 73, 51, 37), QRect(78, 8, 51, 37), QRect(78, 73, 51, 37),
         QRect(144, 73, 51, 37)},
        {
            {"codeWindowFrame", "", {6, 4, 628, 350}},
            {"Option1", "codeWindowFrame", {12, 22, 104, 22}},
            {"Option2", "codeWindowFrame", {120, 22, 104, 22}},
            {"Label6", "codeWindowFrame", {232, 25, 44, 20}},
            {"Combo3", "codeWindowFrame", {276, 22, 140, 24}},
            {"Label7", "codeWindowFrame", {424, 25, 44, 20}},
            {"Combo4", "codeWindowFrame", {468, 22, 148, 24}},
            {"Picture1", "codeWindowFrame", {12, 60, 207, 122}},
            {"keyStateFrame", "codeWindowFrame", {12, 192, 207, 58}},
            {"Option5_0", "keyStateFrame", {10, 26, 92, 22}},
            {"Option5_1", "keyStateFrame", {106, 26, 92, 22}},
            {"Label5", "codeWindowFrame", {236, 60, 380, 20}},
            {"Option3", "codeWindowFrame", {236, 86, 200, 22}},
            {"Option4", "codeWindowFrame", {444, 86, 70, 22}},
            {"Label1", "codeWindowFrame", {236, 122, 40, 20}},
            {"Text1", "codeWindowFrame", {280, 118, 336, 26}},
            {"Label2", "codeWindowFrame", {236, 160, 40, 20}},
            {"Label15", "codeWindowFrame", {280, 154, 336, 30}},
            {"Label3", "codeWindowFrame", {236, 198, 60, 20}},
            {"Combo1", "codeWindowFrame", {296, 194, 100, 24}},
            {"Command1", "codeWindowFrame", {280, 236, 104, 28}},
            {"Command2", "codeWindowFrame", {396, 236, 104, 28}},
            {"Command3", "codeWindowFrame", {512, 236, 104, 28}},
        }};
    // Here the power-off frame is a child of the window itself, at y 416. That is beyond both
    // codeWindowFrame, which ends at 354, and the 361-pixel client height.
    addPowerFrames(c.places, "", QRect(6, 416, 628, 70), QRect(6, 0, 628, 116));
    // Returns by value. visualizerWindowConfig keeps the only lasting copy.
    return c;
}

} // namespace

const CodeWindowConfig &projectorWindowConfig()
{
    // The function-local static is built once, on the first call, and lives until the program
    // exits. KeyPicture holds only a reference to its config, and this lifetime is what keeps that
    // reference valid.
    static const CodeWindowConfig c = makeProjector();
    return c;
}

const CodeWindowConfig &visualizerWindowConfig()
{
    // Built once, on the first call, like the projector's. The returned reference stays valid for
    // the rest of the program.
    static const CodeWindowConfig c = makeVisualizer();
    return c;
}

} // namespace stand
