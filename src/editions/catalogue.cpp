#include "editions/catalogue.h"

#include <array>

namespace stand {

namespace {

struct Entry
{
    Text id;
    const char *chinese;
    const char *english;
};

constexpr std::array kEntries{
    Entry{Text::Welcome, "欢迎使用", ""},
    Entry{Text::PortMenu, "串口选择", "Serial Port"},
    Entry{Text::SetupMenu, "设置", "Setup"},
    Entry{Text::ProjectorCodeEntry, "投影机代码设置", "Projector RS232C Code"},
    Entry{Text::Rs232CodeEntry, "RS232C代码设置", "RS232C Code"},
    Entry{Text::VisualizerCodeEntry, "展示台代码设置", "Visualizer RS232C Code"},
    Entry{Text::AudioSetupEntry, "音频参数设置", "Audio Setup"},
    Entry{Text::BackupEntry, "设置导入/导出", "Code Import/Export"},
    Entry{Text::HelpMenu, "帮助", "Help"},
    Entry{Text::HelpContentsEntry, "使用帮助(F1)", "Contents (F1)"},
    Entry{Text::AboutEntry, "关于", "About"},
    Entry{Text::AboutCaption, "About", "About"},
    Entry{Text::AboutCredit, "Designed by the stand console team, version 1.02, December 2026",
          "Designed by the stand console team, version 1.02, December 2026"},
    Entry{Text::PortFailurePrefix, "运行失败，串口", "Error! Serial port"},
    Entry{Text::PortFailureSuffix, "不存在或被其他程序占用", " does not exist, or being used by other programme"},
    Entry{Text::NotConnectedMessage, "系统未连接，请检查连接线并确认设备处于正常开机状态", "System is Disconnected"},
    Entry{Text::NotConnectedStatus, "系统未连接，请检查连接线并确认设备处于正常开机状态", "System Is Disconnected"},
    Entry{Text::CommSuccessStatusReply, "通信成功", "The Data Is Right"},
    Entry{Text::CommSuccess, "通信成功", "Communication Success"},
    Entry{Text::Connected, "系统连接成功", "Connected"},
    Entry{Text::ReceivedDataWrong, "接收到的数据错误", "The Data Is Wrong"},
    Entry{Text::IrLearningPrompt, "请进行红外学习,学习完毕后重新启动展示台",
          "Please begin infrared study,after that reopen the equipment"},
    Entry{Text::AudioCaption, "音频参数设置", "Audio Setup"},
    Entry{Text::AudioFactoryReset, "出厂初始化", "Initialization"},
    Entry{Text::AudioMuteOn, "静音开", "Mute On"},
    Entry{Text::AudioMuteOff, "静音关", "Mute Off"},
    Entry{Text::AudioVolumeUp, "音量+1", "Volume+"},
    Entry{Text::AudioVolumeDown, "音量-1", "Volume-"},
    Entry{Text::AudioBassUp, "低音+1", "Bass+"},
    Entry{Text::AudioBassDown, "低音-1", "Bass-"},
    Entry{Text::AudioTrebleUp, "高音+1", "Treble+"},
    Entry{Text::AudioTrebleDown, "高音-1", "Treble-"},
    Entry{Text::AudioLoudnessUp, "响度+1", "Loudness+"},
    Entry{Text::AudioLoudnessDown, "响度-1", "Loudness-"},
    Entry{Text::AudioSave, "保存设置", "Save"},
    Entry{Text::PanelDvdCaption, "DVD控制", "DVD"},
    Entry{Text::PanelProjectorCaption, "投影机控制", "PROJECTOR"},
};

constexpr bool entriesInOrder()
{
    if (kEntries.size() != static_cast<std::size_t>(Text::Count))
        return false;
    for (std::size_t i = 0; i < kEntries.size(); ++i)
        if (static_cast<std::size_t>(kEntries[i].id) != i)
            return false;
    return true;
}
static_assert(entriesInOrder(), "catalogue rows must follow the order of Text");

struct Legend
{
    const char *chinese;
    const char *english;
};

// Key legends by zone, as printed on the compact panel.
constexpr std::array<Legend, 34> kLegends{{
    {"电源", "POWER"}, {"灯光", "LAMP"}, {"预览", "MONITOR"}, {"投射", "PROJECTOR"},
    {"音量-", "VOL-"}, {"音量+", "VOL+"}, {"缩小", "WIDE"}, {"放大", "TELE"},
    {"亮度-", "BRT-"}, {"亮度+", "BRT+"}, {"旋转", "ROTATE"}, {"负片", "NEGATIVE"},
    {"冻结", "FREEZE"}, {"图/文", "TEXT"}, {"浏览", "PREVIEW"}, {"储存", "CAPTURE"},
    {"信号", "SIGNAL"}, {"回放", "PLAYBACK"}, {"下幅", "NEXT"}, {"删除", "DELETE"},
    {"", ""}, {"", ""}, {"", ""}, {"FUN1", "FUN1"},
    {"", ""}, {"", ""}, {"", ""}, {"FUN2", "FUN2"},
    {"远焦", "FAR"}, {"近焦", "NEAR"}, {"聚焦", "FOCUS"}, {"FUN3", "FUN3"},
    {"分屏", "DIVISION"}, {"黑白", "B.W."},
}};

} // namespace

QString Catalogue::text(Text id) const
{
    const Entry &e = kEntries[static_cast<std::size_t>(id)];
    return QString::fromUtf8(language_ == Language::Chinese ? e.chinese : e.english);
}

QString Catalogue::portItem(int portNumber) const
{
    return (language_ == Language::Chinese ? QStringLiteral("串口%1") : QStringLiteral("Port %1")).arg(portNumber);
}

QString signedNumberText(int n)
{
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

QString Catalogue::portFailure(int portNumber) const
{
    return text(Text::PortFailurePrefix) + signedNumberText(portNumber) + text(Text::PortFailureSuffix);
}

QString Catalogue::keyLegend(int zone, PanelLayout layout) const
{
    if (zone < 0 || zone >= static_cast<int>(kLegends.size()))
        return {};
    // The large Chinese picture prints AV and RGB where the compact one has 预览 and 投射.
    if (layout == PanelLayout::Large && language_ == Language::Chinese) {
        if (zone == 2)
            return QStringLiteral("AV");
        if (zone == 3)
            return QStringLiteral("RGB");
    }
    const Legend &l = kLegends[static_cast<std::size_t>(zone)];
    return QString::fromUtf8(language_ == Language::Chinese ? l.chinese : l.english);
}

} // namespace stand
