// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "core/text/catalogue.h"

#include <array>
#include <iterator>

namespace stand {

namespace {

struct Entry
{
    Text id;
    const char *chinese; // nullptr: the English text in both languages
    const char *english;
};

constexpr const char *kSameInBoth = nullptr;

// A plain array: std::array's deduction folds over every row, past what compilers allow.
constexpr Entry kEntries[] = {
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
    Entry{Text::HelpNotOpened, "本机没有能打开使用帮助的程序。使用帮助在 %1，请用文件管理器或网页浏览器打开它。",
          "No program on this computer opens the guide. It is %1: open it from a file manager or a web "
          "browser."},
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
    Entry{Text::NoPortOpenStatus, "未打开串口", "No Port Open"},
    Entry{Text::ReconnectingStatus, "正在重新连接 %1…", "Reconnecting to %1…"},
    Entry{Text::LineFlooded,
          "串口送来了超过 64 KB 的数据，却没有一条展示台的应答：连着的不是展示台。串口已关闭。请检查串口接的是什么设备，然后重新选择串口。",
          "The port brought more than 64 KB without one reply of the stand: what it is connected to is not a "
          "stand. The port was closed. Check what the port is connected to, then choose the port again."},
    Entry{Text::PortItemDescribed, "%1  %2（%3）", "%1  %2 (%3)"},
    Entry{Text::PortItemDevice, kSameInBoth, "%1  %2"},
    Entry{Text::PortItemAbsent, "%1  %2（不存在）", "%1  %2 (not present)"},
    Entry{Text::PortItemNone, "%1（无串口）", "%1 (no serial port)"},
    Entry{Text::PortCauseNoDevice,
          "本机没有可用的串口。请接上 USB 串口适配器，或在设置文件的 [Ports] 中指定设备。",
          "No serial port is present. Plug in a USB serial adapter, or name the device in the [Ports] "
          "group of the settings file."},
    Entry{Text::PortCauseMissing, "%1 不存在。请检查适配器是否接好，设备名称是否正确。",
          "%1 does not exist. Check that the adapter is plugged in and the device name is right."},
    Entry{Text::PortCauseMissingCom,
          "%1 不存在。请检查 USB 串口适配器是否接好，驱动程序是否已安装：设备管理器的“端口 (COM 和 LPT)”下应列出该适配器及其 COM 编号。",
          "%1 does not exist. Check that the USB serial adapter is plugged in and its driver is installed: "
          "Device Manager lists the adapter under Ports (COM & LPT) with its COM number."},
    Entry{Text::PortCauseHostNotFound, "找不到 %1 中的主机。请检查主机名是否写对，以及本机的网络和 DNS 设置。",
          "The host name of %1 could not be found. Check the name, and this computer's network and DNS "
          "settings."},
    Entry{Text::PortCauseBusy, "%1 正被其他程序使用。请关闭该程序后重新选择串口。",
          "%1 is in use by another program. Close that program and choose the port again."},
    Entry{Text::PortCauseNoPermission,
          "没有打开 %1 的权限。请把用户加入可以打开串口设备的用户组 %2：sudo adduser %3 %2，然后注销并重新登录。",
          "You have no permission to open %1. Add your user to the group %2, whose members may open "
          "serial devices: sudo adduser %3 %2, then log out and log in again."},
    Entry{Text::PortCauseRefused, "设备服务器 %1 拒绝连接。请检查地址，并确认没有其他程序连着它。",
          "The device server %1 refused the connection. Check the address, and that no other program "
          "is connected to it."},
    Entry{Text::PortCauseNoAnswer, "设备服务器 %1 没有应答。请检查网络和地址。",
          "The device server %1 did not answer. Check the network and the address."},
    Entry{Text::PortCauseMalformed, "%1 不是有效的地址，应为 tcp://主机:端口 或 rfc2217://主机:端口。",
          "%1 is not a valid address: tcp://HOST:PORT or rfc2217://HOST:PORT is expected."},
    Entry{Text::PortCauseLineSettings,
          "设备服务器 %1 没有把串口设为 9600 波特、8 位数据、无校验、1 位停止位（%2）。请确认该端口提供 RFC 2217，"
          "或改用 tcp:// 并在服务器上设置串口。",
          "The device server %1 did not set its serial line to 9600 baud, 8 data bits, no parity, 1 stop bit "
          "(%2). Check that this port offers RFC 2217, or use tcp:// with the line set on the server."},
    Entry{Text::PortCauseServerClosed,
          "设备服务器 %1 接受连接后、展示台应答前就关闭了连接。它一次只服务一个客户端：请关闭连着它的其他程序"
          "（该教室的控制台或另一个 standctl），然后重试。",
          "The device server %1 closed the connection before the stand answered. It serves one client at "
          "a time: close the other program connected to it (the console in that room, another standctl), "
          "then try again."},
    Entry{Text::PortCauseServerClosedWords,
          "设备服务器 %1 接受连接后、展示台应答前就关闭了连接，并说：“%2”。它一次只服务一个客户端：请关闭连着它的其他程序"
          "（该教室的控制台或另一个 standctl），然后重试。",
          "The device server %1 closed the connection before the stand answered, saying \"%2\". It serves "
          "one client at a time: close the other program connected to it (the console in that room, another "
          "standctl), then try again."},
    Entry{Text::PortCauseOther, "无法打开 %1：%2", "%1 cannot be opened: %2"},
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
    Entry{Text::ReadCodeFailed, "读取投影机编码失败", "Reading projector codes fail"},
    Entry{Text::WriteCodeFailedLength, "写入投影机代码失败", "Writing projector codes fail"},
    Entry{Text::WriteCodePrefix, "写入功能码 ", "Writing projector code "},
    Entry{Text::WriteCodeSucceededSuffix, " 成功", " succeed"},
    Entry{Text::WriteCodeFailedSuffix, " 失败", " fail"},
    Entry{Text::InputDataError, "输入数据错误,请检查后重新输入", "Input data error,please input again"},
    Entry{Text::InputCharError, "输入数据错误,请检查", "Input data error,please input again"},
    Entry{Text::CodeTooLong, "代码长度大于58,请修改", "Error,the amount of codes is more than 58"},
    Entry{Text::DelayTimeError, "输入时间错误", "Input delay time error"},
    Entry{Text::SendCountError, "输入次数错误", "Input sent times error"},
    Entry{Text::DataBelowOne, "输入数据小于1", "Error, data is less than 1"},
    Entry{Text::DelayTooLong, "时间太大", "Error,delay time is too long"},
    Entry{Text::CountTooHigh, "次数太多", "times isn't more than 10"},
    Entry{Text::PowerModeSet, "设置开机方式成功", "Setting projector Power ON mode succeed"},
    Entry{Text::PowerModeFailed, "设置开机方式失败", "Setting projector Power ON mode fail"},
    Entry{Text::ProjectorCaption, "设置投影机RS232C代码", "Projector Code Setup"},
    Entry{Text::ProjectorCodeFrame, "投影机代码设置", "Projector Code Setup"},
    Entry{Text::CustomCode, "自定义代码", "Custom Code"},
    Entry{Text::BrandCode, "品牌机代码", "Brand Code"},
    Entry{Text::BrandLabel, "品牌:", "Brand:"},
    Entry{Text::ModelLabel, "型号:", "Model:"},
    Entry{Text::BrandTip, "更多代码设置请参看光盘中的“投影机RS232控制代码”文件",
          "更多代码设置请参看光盘中的“投影机RS232控制代码”文件"},
    Entry{Text::CodeInputFrame, "输入指令代码，代码长度不大于58个字节", "Input Command Code,No More Than 58 Bytes"},
    Entry{Text::HexForm, "16进制(数据使用空格间开)", "HEX(Space Between Codes)"},
    Entry{Text::AsciiForm, "ASCII", "ASCII"},
    Entry{Text::BaudLabel, "波特率:", "Baud Rate:"},
    Entry{Text::CodeLabel, "代码", "Code"},
    Entry{Text::FunctionLabel, "功能", "Function"},
    Entry{Text::WriteCode, "写入代码", "Write"},
    Entry{Text::DeleteCode, "删除代码", "Delete"},
    Entry{Text::ReadCode, "读取代码", "Read"},
    Entry{Text::PowerOffFrame, "投影机延时关闭电源设置", "Projector time-lapse Off Setup"},
    Entry{Text::PowerOffTime, "投影机延时", "Time"},
    Entry{Text::PowerOffMinutes, "分钟后关闭电源", "Minutes"},
    Entry{Text::ReadSettings, "读出设置", "Read"},
    Entry{Text::WriteSettings, "写入设置", "Set"},
    Entry{Text::PowerOnFrame, "投影机开机默认输入状态设置(适用于关机时无法保存输入通道状态的投影机)",
          "投影机开机默认输入状态设置(适用于关机时无法保存输入通道状态的投影机)"},
    Entry{Text::PowerOnUse, "使用开机默认输入状态功能", "使用开机默认输入状态功能"},
    Entry{Text::PowerOnRs232, "使用232发送代码", "使用232发送代码"},
    Entry{Text::PowerOnInfrared, "使用红外遥控发送代码", "使用红外遥控发送代码"},
    Entry{Text::IrLearning, "红外学习", "红外学习"},
    Entry{Text::PowerOnDelay, "延时发送代码时间：", "延时发送代码时间："},
    Entry{Text::PowerOnCount, "秒  发送次数：", "秒  发送次数："},
    Entry{Text::PowerOnTimes, "次", "次"},
    Entry{Text::DelayBox, "Combo5", "Combo5"},
    Entry{Text::CountBox, "Combo6", "Combo6"},
    Entry{Text::MinutesBox, "Text2", "Text2"},
    Entry{Text::DelayPreset, "10", "10"},
    Entry{Text::CountPreset, "1", "1"},
    Entry{Text::VisualizerCaption, "视频展示台RS232代码设置", "视频展示台RS232代码设置"},
    Entry{Text::VisualizerCodeFrame, "展示台代码设置", "展示台代码设置"},
    Entry{Text::KeyStateFrame, "按键状态选择", "按键状态选择"},
    Entry{Text::KeyPressed, "按下按键", "按下按键"},
    Entry{Text::KeyReleased, "松开按键", "松开按键"},
    Entry{Text::KeysPower, "POWER", "POWER"},
    Entry{Text::KeysOn, "ON", "ON"},
    Entry{Text::KeysOff, "OFF", "OFF"},
    Entry{Text::KeysFun1, "FUN1", "FUN1"},
    Entry{Text::KeysFun2, "FUN2", "FUN2"},
    Entry{Text::KeysFun3, "FUN3", "FUN3"},
    Entry{Text::KeysProjector, "PROJECTOR", "PROJECTOR"},
    Entry{Text::KeysVisualizer, "展示台控制", "展示台控制"},
    Entry{Text::BackupCaption, "系统设置保存", "Code Import/Export"},
    Entry{Text::BackupRead, "读取设置", "Download"},
    Entry{Text::BackupWrite, "写入设置", "Upload"},
    Entry{Text::BackupSave, "保存文件", "Save File"},
    Entry{Text::BackupOpen, "打开文件", "Open File"},
    Entry{Text::BackupDialogTitle, "请设定保存/打开存路径", "请设定保存/打开存路径"},
    Entry{Text::BackupFilter, "中控设置(*.bin)|*.bin", "Code(*.bin)|*.bin"},
    Entry{Text::BackupRefused, "读取的包数大于系统可接受的总包数", "Package Number More Than The Total"},
    Entry{Text::BackupBadPacket, "不正确的数据包长度(1-64)，或并不是要读取的包号", "Error Package Number(1-64)"},
    Entry{Text::BackupTotalChanged, "展示台在第%3包把总包数从%1改为%2，读取已停止", "The stand changed its packet count from %1 to %2 at packet %3"},
    Entry{Text::BackupDownloadingPrefix, "下载数据包长度:", "Download The Package:"},
    Entry{Text::BackupDownloadedPrefix, "读取文件结束", "Download is End"},
    Entry{Text::BackupTotalOutOfRange, "错误，表示总数据包超过范围", "Error Package Number(1-64)"},
    Entry{Text::BackupPacketPastTotal, "错误，表示当前数据包大于总包数", "Error,Current Package More Than The Total"},
    Entry{Text::BackupUploadingPrefix, "写入中:", "Uploading:"},
    Entry{Text::BackupUploadedPrefix, "写入文件结束", "Upload Is End"},
    Entry{Text::BackupDownloadFirst, "请先读取数据", "Must Download The Data Before Save File"},
    Entry{Text::BackupOpenFirst, "请先打开文件", "Must Open The File Before Upload"},
    Entry{Text::BackupNoFile, "没有打开文件", "No File"},
    Entry{Text::BackupFileMissing, "不存在该文件", "No File"},
    Entry{Text::BackupSavedTo, "已保存到 %1", "Saved to %1"},
    Entry{Text::BackupLengthPrefix, "长度:", "Lenth:"},
    Entry{Text::BackupLengthSuffix, "个数据包", "Packages"},
    Entry{Text::BackupNotWholePackets, "文件长度为 %1 字节，不是整数个 512 字节的数据包：文件不完整，或不是备份文件。未打开该文件。",
          "The file is %1 bytes long, not a whole number of 512-byte packages: it is cut off, or it is no backup. It was not opened."},
    Entry{Text::PowerOffNotInList, "展示台的延时关机时间为 %1 分钟，列表中没有该值。",
          "The stand's power-off delay is %1 minutes, which the list does not offer."},
    Entry{Text::BackupDataError, "数据错误", "Error Data"},
    Entry{Text::ServiceCaption, "序列号设置", "Serial Number And Sensor Setup"},
    Entry{Text::ServiceSerialFrame, "序列号设置", "Serial Number Setup"},
    Entry{Text::ServiceSerialLabel, "序列号", "Serial Number"},
    Entry{Text::ServiceWriteSerial, "写入序列号", "Write"},
    Entry{Text::ServiceReadSerial, "读出序列号", "Read"},
    Entry{Text::ServicePlus, "+", "+"},
    Entry{Text::ServiceMinus, "-", "-"},
    Entry{Text::ServiceSensorFrame, "感应按键灵敏度设置", "Sensor Setup"},
    Entry{Text::ServiceLevelLabel, "等级：", "Level:"},
    Entry{Text::ServiceReadLevel, "读出", "Read"},
    Entry{Text::ServiceSetLevel, "设置", "Write"},
    Entry{Text::ServiceIcCard, "初始化IC卡", "初始化IC卡"},
    Entry{Text::ServiceDataError, "数据错误", "数据错误"},
    Entry{Text::ServiceWritten, "写入成功", "Writing operation succeed"},
    Entry{Text::ServiceWriteFailed, "写入失败", "Writing operation fail"},
    Entry{Text::ServiceCommFailed, "通信失败", "Communication Fail"},
    Entry{Text::ServiceReadSerialFailed, "读取本机序号错误", "Reading the sequence num fail"},
    // standctl speaks English only: its texts have no Chinese form.
    Entry{Text::CtlUsage, kSameInBoth, "usage: standctl COMMAND [ARGUMENTS] --port DEVICE [--port DEVICE ...] [--stands FILE] [--json] [--verbose]\n\nDrives presentation stands over RS-232: one link per --port, all at once.\n\nStands: --stands FILE reads them from a file, a stand a line: its name, then its port (blanks between; # starts a comment).\n\nCommands:\n  probe                              ask the stand whether it is connected\n  key NAME|HEX                       press a key: a name from code.txt (Power, Lamp, Zoom in ...) or a key code 00..FF\n  code write SLOT --hex TEXT|--ascii TEXT [--baud RATE]\n  code write [SLOT] --model BRAND/MODEL --function open|close   a projector's code from the library (slot 0 for open, 1 for close unless given)\n  code read SLOT|all | code delete SLOT   a code slot: 0..4 projector ON, OFF, FUN1..3; 6..15 visualizer\n  power read | power write --minutes M [--input-code rs232|ir --delay S --count N]\n  backup read -o FILE [--with-codes] the settings memory into FILE (and the slots and power settings beside it)\n  backup write FILE [--with-codes] [--force]   FILE into the settings memory (and the slots and power settings)\n  clone --from DEVICE|NAME --to DEVICE ...|--stands FILE   memory, code slots and power settings of one stand onto others\n  serial read | serial write N       the stand's serial number\n  sensitivity read | sensitivity write LEVEL   its touch keys' sensitivity, 1..16\n  ports                              the serial ports of this machine (no --port)\n  keys                               the key names that key takes (no --port)\n  library brands | library models BRAND | library show BRAND/MODEL\n                                     the projector code library (no --port)\n  help [COMMAND]                     this text, or a command's, as COMMAND --help prints it\n\nPorts: a serial device path (/dev/ttyUSB0), COMn on Windows, tcp://HOST:PORT for a serial device server,\nor rfc2217://HOST:PORT for one that sets its line when asked (RFC 2217).\n--json prints one JSON object per port. --verbose logs every frame to standard error. --version prints the version.\n--timeout SECONDS: each stand's job fails (status 4) past it; by default it is worked out from the job's own waits.\n'COMMAND --help' says more about each command.\n\nExit status: 0 every port succeeded; 1 a backup file could not be read or written, or does not fit the stand; 2 usage error;\n3 port unavailable or lost; 4 no answer; 5 the stand refused or answered wrongly.\nWith several ports the highest status of any port."},
    Entry{Text::CtlHelpProbe, kSameInBoth, "usage: standctl probe --port DEVICE ...|--stands FILE\nSends the port probe and waits up to 400 ms for the stand to say it is connected."},
    Entry{Text::CtlHelpKey, kSameInBoth, "usage: standctl key NAME|HEX --port DEVICE ...|--stands FILE\nSends a key command, as a press on the panel does. NAME is a key of code.txt beside the program, with or without blanks and in any case (Power, LAMP, zoom-in); HEX is a key code 00..FF (1F or 0x1F)."},
    Entry{Text::CtlHelpCode, kSameInBoth, "usage: standctl code write SLOT --hex TEXT|--ascii TEXT [--baud RATE] --port DEVICE ...|--stands FILE\n       standctl code write [SLOT] --model BRAND/MODEL --function open|close --port DEVICE ...|--stands FILE\n       standctl code read SLOT|all --port DEVICE ...|--stands FILE\n       standctl code delete SLOT --port DEVICE ...|--stands FILE\nSLOT: 0..4 the projector functions ON, OFF, FUN1, FUN2, FUN3; 6..15 the visualizer functions, press and release.\n--hex takes numbers of one or two hex digits separated by single blanks (\"02 50 4F 4E 03\"), --ascii the characters themselves, where \\r is a carriage return, \\n a line feed, \\\\ a backslash and \\xHH the byte HH (\"PWR ON\\r\"; quote it for the shell: 'PWR ON\\r'); at most 58 bytes.\n--baud: the rate at which the stand sends the code, 2400 4800 7200 9600 14400 19200 28800 38400 57600 or 115200 (9600 unless given).\n--model BRAND/MODEL --function open|close: the model's power-on or power-off code and its baud rate from the library (standctl library), as the projector window writes them in brand mode, into SLOT or else slot 0 (open) or 1 (close). BRAND and MODEL in any case; the start of a model's name is enough when no other model of the brand starts so.\nread all: every slot of both windows, in a table per stand."},
    Entry{Text::CtlHelpPower, kSameInBoth, "usage: standctl power read --port DEVICE ...|--stands FILE\n       standctl power write --minutes M [--input-code rs232|ir --delay S --count N] --port DEVICE ...|--stands FILE\n--minutes: power-off delay, 1..10 minutes. --input-code: after power-on, send the input code by RS-232 or infrared, S seconds after power-on (10, 15 ... 60; 10 unless given), N times (1..10; 1 unless given). Without --input-code no input code is sent."},
    Entry{Text::CtlHelpBackup, kSameInBoth, "usage: standctl backup read -o FILE [--with-codes] --port DEVICE ...|--stands FILE\n       standctl backup write FILE [--with-codes] [--force] --port DEVICE ...|--stands FILE\nread: the stand\'s settings memory into FILE, which is written only when the whole memory arrived; with several ports FILE must hold {n} (the port\'s place, 1, 2 ...), {port} (its name) or {name} (the stand\'s name in a --stands file), so that no two stands\' files are one; {{ and }} stand for a brace each, so a path is taken literally. An output that is there and is no regular file (a FIFO, a device) is refused.\nwrite: FILE, a backup file of at most 128 packets of 512 bytes, into every stand. It first reads packet 1, which tells how many packets the stand's memory holds, and refuses a file of another length; --force writes it all the same.\nA backup file holds the settings memory only, exactly as the backup window saves it; the code slots and the power settings are kept apart from it. --with-codes: read also saves them to FILE.codes beside FILE (room101.bin: room101.codes), a text file with a line each: 'slot N BAUD HEX...', 'slot N empty', 'power MINUTES on|off rs232|ir DELAY COUNT'; both files are written only when all of it arrived. write also restores them from there, with the values code write and power write take (a file without any slot or power line is refused), then reads the memory, the slots and the power settings back and says what differs, if anything."},
    Entry{Text::CtlErrorPrefix, kSameInBoth, "standctl: "},
    Entry{Text::CtlUnknownCommand, kSameInBoth, "unknown command: %1; the commands: %2"},
    Entry{Text::CtlUnknownOption, kSameInBoth, "unknown option: %1"},
    Entry{Text::CtlMissingValue, kSameInBoth, "%1 needs a value"},
    Entry{Text::CtlUnexpectedArgument, kSameInBoth, "unexpected argument: %1"},
    Entry{Text::CtlMissingArgument, kSameInBoth, "%1 needs %2"},
    Entry{Text::CtlMissingPort, kSameInBoth, "no --port or --stands given"},
    Entry{Text::CtlDuplicatePort, kSameInBoth, "port %1 given twice"},
    Entry{Text::CtlBadPort, kSameInBoth, "malformed port address %1: tcp://HOST:PORT or rfc2217://HOST:PORT expected, PORT 1..65535"},
    Entry{Text::CtlKeyFile, kSameInBoth, "cannot read the key names from %1"},
    Entry{Text::CtlBadKey, kSameInBoth, "unknown key: %1 (a name from code.txt or a key code 00..FF)"},
    Entry{Text::CtlBadSlot, kSameInBoth, "slot %1 out of range: 0..4 for the projector, 6..15 for the visualizer"},
    Entry{Text::CtlBadBaud, kSameInBoth, "baud rate %1 is not one of 2400 4800 7200 9600 14400 19200 28800 38400 57600 115200"},
    Entry{Text::CtlCodeMissing, kSameInBoth, "code write needs the code: --hex TEXT or --ascii TEXT"},
    Entry{Text::CtlBadCode, kSameInBoth, "code \"%1\": %2"},
    Entry{Text::CtlBadNumber, kSameInBoth, "%1 takes a whole number %2..%3, not %4"},
    Entry{Text::CtlBadDelay, kSameInBoth, "--delay takes 10, 15 ... 60 seconds, not %1"},
    Entry{Text::CtlBadInputCode, kSameInBoth, "--input-code takes rs232 or ir, not %1"},
    Entry{Text::CtlPowerOptions, kSameInBoth, "--delay and --count go with --input-code"},
    Entry{Text::CtlMissingFile, kSameInBoth, "%1: no such file"},
    Entry{Text::CtlFileRefused, kSameInBoth, "%1: %2"},
    Entry{Text::CtlFileIsFolder, kSameInBoth, "%1: a folder, not a backup file"},
    Entry{Text::CtlFileEmpty, kSameInBoth, "%1: the file is empty"},
    Entry{Text::CtlFileUnreadable, kSameInBoth, "%1: the file cannot be read"},
    Entry{Text::CtlFileTooLong, kSameInBoth, "%1: %2 bytes, more than the stand's 128 packets of 512 bytes"},
    Entry{Text::CtlOutputMissing, kSameInBoth, "backup read needs -o FILE"},
    Entry{Text::CtlOutputPattern, kSameInBoth, "with several ports the output name needs {n}, {port} or {name}"},
    Entry{Text::CtlPortUnavailable, kSameInBoth, "cannot open %1: %2"},
    Entry{Text::CtlPortLost, kSameInBoth, "the line was lost"},
    Entry{Text::CtlNoAnswer, kSameInBoth, "no answer from the stand"},
    Entry{Text::CtlRefused, kSameInBoth, "the stand refused: %1"},
    Entry{Text::CtlWrongReply, kSameInBoth, "unexpected reply %1"},
    Entry{Text::CtlConnected, kSameInBoth, "connected"},
    Entry{Text::CtlKeySent, kSameInBoth, "key %1 sent; the stand did not answer"},
    Entry{Text::CtlKeyAnswered, kSameInBoth, "key %1 sent; the stand answered: %2"},
    Entry{Text::CtlCodeRead, kSameInBoth, "slot %1 holds %2 at %3 b/s"},
    Entry{Text::CtlCodeWritten, kSameInBoth, "slot %1 written"},
    Entry{Text::CtlCodeDeleted, kSameInBoth, "slot %1 deleted"},
    Entry{Text::CtlPowerWritten, kSameInBoth, "power settings written"},
    Entry{Text::CtlPowerRead, kSameInBoth, "power-off after %1 min; %2"},
    Entry{Text::CtlPowerInputOff, kSameInBoth, "no input code after power-on"},
    Entry{Text::CtlPowerInputOn, kSameInBoth, "input code by %1, %2 s after power-on, %3 times"},
    Entry{Text::CtlBackupRead, kSameInBoth, "%1 packets saved to %2"},
    Entry{Text::CtlBackupWritten, kSameInBoth, "%1 packets written"},
    Entry{Text::CtlBackupStopped, kSameInBoth, "%1 at packet %2"},
    Entry{Text::CtlSaveFailed, kSameInBoth, "cannot write %1: %2"},
    Entry{Text::CtlCheckLength, kSameInBoth, "%1 bytes where %2 were due"},
    Entry{Text::CtlCheckSum, kSameInBoth, "wrong checksum"},
    Entry{Text::CtlCheckRange, kSameInBoth, "code length or baud index out of range"},
    Entry{Text::CtlCheckPacket, kSameInBoth, "packet %1 of %2 where packet %3 was due"},
    Entry{Text::CtlCheckTotal, kSameInBoth, "the stand changed its packet count from %1 to %2"},
    Entry{Text::CtlCheckSlot, kSameInBoth, "slot %1 where slot %2 was asked for"},
    Entry{Text::CtlCheckEnd, kSameInBoth, "end byte %1 where %2 was due"},
    Entry{Text::CtlCheckAck, kSameInBoth, "acknowledgement %1 does not match"},
    Entry{Text::CtlCheckCut, kSameInBoth, "the reply was not the one awaited"},
    Entry{Text::CtlHeadPort, kSameInBoth, "PORT"},
    Entry{Text::CtlHeadResult, kSameInBoth, "RESULT"},
    Entry{Text::CtlHeadDetail, kSameInBoth, "DETAIL"},
    Entry{Text::CtlResultOk, kSameInBoth, "ok"},
    Entry{Text::CtlResultFile, kSameInBoth, "file error"},
    Entry{Text::CtlResultUsage, kSameInBoth, "usage error"},
    Entry{Text::CtlResultPort, kSameInBoth, "port unavailable"},
    Entry{Text::CtlResultNoAnswer, kSameInBoth, "no answer"},
    Entry{Text::CtlResultRefused, kSameInBoth, "refused"},
    Entry{Text::CtlHelpPorts, kSameInBoth, "usage: standctl ports [--json]\nLists the serial ports of this machine: the device to give to --port (a USB adapter under the name that stays with it), its description, and the port of the console's menu it is unless the settings name another device for that port (COM1 to COM4: USB adapters first, then the built-in ports)."},
    Entry{Text::CtlPortsHeader, kSameInBoth, "PORT  DEVICE  DESCRIPTION"},
    Entry{Text::CtlPortsNone, kSameInBoth, "no serial port present"},
    Entry{Text::CtlHelpService, kSameInBoth, "usage: standctl serial read --port DEVICE ...|--stands FILE\n       standctl serial write N --port DEVICE ...|--stands FILE\n       standctl sensitivity read --port DEVICE ...|--stands FILE\n       standctl sensitivity write LEVEL --port DEVICE ...|--stands FILE\nThe stand's serial number (a whole number 0..16777215) and the sensitivity of its touch keys (1..16), as the service window reads and writes them."},
    Entry{Text::CtlBadSerial, kSameInBoth, "serial number %1: a whole number 0..%2 is needed"},
    Entry{Text::CtlBadLevel, kSameInBoth, "sensitivity level %1: a whole number 1..%2 is needed"},
    Entry{Text::CtlSerialRead, kSameInBoth, "serial number %1"},
    Entry{Text::CtlSerialWritten, kSameInBoth, "serial number %1 written"},
    Entry{Text::CtlLevelRead, kSameInBoth, "sensitivity level %1"},
    Entry{Text::CtlLevelSet, kSameInBoth, "sensitivity level %1 set"},
    Entry{Text::CtlLevelKept, kSameInBoth, "the stand kept sensitivity level %1 instead of %2"},
    Entry{Text::CtlStandsUnreadable, kSameInBoth, "stands file %1 cannot be read"},
    Entry{Text::CtlStandsLine, kSameInBoth, "%1 line %2: a stand is NAME PORT, not \"%3\""},
    Entry{Text::CtlStandsNamedTwice, kSameInBoth, "%1 line %2: stand %3 is named on line %4 already"},
    Entry{Text::CtlHeadName, kSameInBoth, "NAME"},
    Entry{Text::CtlHelpLibrary, kSameInBoth, "usage: standctl library brands [--json]\n       standctl library models BRAND [--json]\n       standctl library show BRAND/MODEL [--json]\nThe projector code library shipped beside standctl, as the projector window offers it: the brands, a brand's models with the maker's document each model's codes come from, and one model's baud rate and power on (slot 0) and off (slot 1) codes. Names in any case; the start of a model's name is enough when no other model of the brand starts so."},
    Entry{Text::CtlNoLibrary, kSameInBoth, "the code library %1 is missing or empty"},
    Entry{Text::CtlUnknownBrand, kSameInBoth, "the code library has no brand \"%1\" (standctl library brands lists them)"},
    Entry{Text::CtlUnknownModel, kSameInBoth, "the code library has no model \"%2\" of %1 (standctl library models %1 lists them)"},
    Entry{Text::CtlModelName, kSameInBoth, "\"%1\" is not BRAND/MODEL, for example BenQ/SP920"},
    Entry{Text::CtlLibraryModelsHeader, kSameInBoth, "MODEL  BAUD  REFERENCE"},
    Entry{Text::CtlLibraryModel, kSameInBoth, "%1/%2\nbaud rate  %3\nopen       %4   (power on, slot 0)\nclose      %5   (power off, slot 1)\nreference  %6\naddress    %7"},
    Entry{Text::CtlCodeBoth, kSameInBoth, "code write takes --hex TEXT or --ascii TEXT, not both"},
    Entry{Text::CtlHexRule, kSameInBoth, "1-2 hex digits a byte, single blanks between bytes, at most 58 bytes"},
    Entry{Text::CtlHexItem, kSameInBoth, "%1 is not a hex byte (%2 of %3): %4"},
    Entry{Text::CtlHexBlanks, kSameInBoth, "two blanks after the %1 byte: %2"},
    Entry{Text::CtlHexEmpty, kSameInBoth, "--hex has no bytes: %1"},
    Entry{Text::CtlCodeTooLong, kSameInBoth, "the code is %1 bytes long, more than the stand's 58"},
    Entry{Text::CtlAsciiEscape, kSameInBoth, "--ascii: %1 is not an escape; \\r, \\n, \\\\ and \\xHH are (HH two hex digits)"},
    Entry{Text::CtlNoFolder, kSameInBoth, "cannot write %1: the folder %2 does not exist"},
    Entry{Text::CtlSlotEmpty, kSameInBoth, "slot %1 is empty"},
    Entry{Text::CtlReplyCheck, kSameInBoth, "the stand's reply failed a check: %1"},
    Entry{Text::CtlBackupNoAnswer, kSameInBoth, "the stand did not answer"},
    Entry{Text::CtlBackupRefused, kSameInBoth, "the stand refused the transfer"},
    Entry{Text::CtlProgressRead, kSameInBoth, "read %1/%2 packets"},
    Entry{Text::CtlProgressWrite, kSameInBoth, "wrote %1/%2 packets"},
    Entry{Text::CtlCloneSourceFailed, kSameInBoth, "not cloned: the source failed: %1"},
    Entry{Text::CtlStepSlot, kSameInBoth, "slot %1: "},
    Entry{Text::CtlStepMemory, kSameInBoth, "settings memory: "},
    Entry{Text::CtlStepPower, kSameInBoth, "power settings: "},
    Entry{Text::CtlSlotsRead, kSameInBoth, "%1 slots read"},
    Entry{Text::CtlCodesHeading, kSameInBoth, "Code slots and power settings of %1, read %2.\nA line each: slot N BAUD HEX... | slot N empty | power MINUTES on|off rs232|ir DELAY COUNT"},
    Entry{Text::CtlBackupReadWithCodes, kSameInBoth, "%1 packets saved to %2, the code slots and power settings to %3"},
    Entry{Text::CtlCloneSourceRead, kSameInBoth, "source read: %1 packets, %2 code slots and the power settings"},
    Entry{Text::CtlAllMatch, kSameInBoth, "%1 packets, %2 code slots and the power settings written and read back the same"},
    Entry{Text::CtlAllMatchNoPower, kSameInBoth, "%1 packets and %2 code slots written and read back the same"},
    Entry{Text::CtlReadBackDiffers, kSameInBoth, "written, but read back different: %1"},
    Entry{Text::CtlDiffMemory, kSameInBoth, "the settings memory from packet %1"},
    Entry{Text::CtlDiffSlot, kSameInBoth, "slot %1"},
    Entry{Text::CtlDiffPower, kSameInBoth, "the power settings"},
    Entry{Text::CtlCodesUnreadable, kSameInBoth, "%1 cannot be read: --with-codes restores the code slots and power settings from it"},
    Entry{Text::CtlCodesLine, kSameInBoth, "%1 line %2: \"%3\" is not a slot or power line with values standctl takes"},
    Entry{Text::CtlCodesEmpty, kSameInBoth, "%1 holds no slot or power line: --with-codes would write the settings memory only"},
    Entry{Text::CtlHelpClone, kSameInBoth, "usage: standctl clone --from DEVICE|NAME --to DEVICE [--to DEVICE ...] [--force]\n       standctl clone --from DEVICE|NAME --stands FILE [--to DEVICE ...] [--force]\nCopies one stand onto others: the settings memory (as backup read and write do), every code slot of both code windows (0..4 and 6..15) with its baud rate, and the power settings. Then reads all of it back from every target and says per stand what differs, if anything. The source is read first; a target that fails leaves the others going. With --stands FILE the file's stands are targets too, and --from may be the name of one of them: that stand is then the source, not a target. A target whose memory holds another number of packets than the source's is refused unless --force is given."},
    Entry{Text::CtlHelpKeys, kSameInBoth, "usage: standctl keys [--json]\nLists the key names that standctl key takes, with their key codes, from code.txt beside standctl."},
    Entry{Text::CtlKeysHeader, kSameInBoth, "KEY  CODE"},
    Entry{Text::CtlCloneNeeds, kSameInBoth, "clone needs --from DEVICE|NAME and at least one target: --to DEVICE or --stands FILE"},
    Entry{Text::CtlModelFunction, kSameInBoth, "--model needs --function open or close, not %1"},
    Entry{Text::CtlModelNoCode, kSameInBoth, "%1 has no %2 code in the library"},
    Entry{Text::CtlModelBaud, kSameInBoth, "%1 has a baud rate the stand does not know: %2"},
    Entry{Text::CtlResultBadReply, kSameInBoth, "bad reply"},
    Entry{Text::CtlSizeDiffersFile, kSameInBoth, "%1 holds %2 packets, the stand's memory %3: nothing written (--force writes it all the same)"},
    Entry{Text::CtlSizeDiffersSource, kSameInBoth, "the source's memory holds %1 packets, this stand's %2: nothing written (--force writes it all the same)"},
    Entry{Text::CtlTelnetHint, kSameInBoth, "; the device server speaks Telnet (its FF bytes come doubled): try rfc2217:// in place of tcp://"},
    Entry{Text::CtlFlooded, kSameInBoth, "the line brought more than 64 KB without one reply of a stand, and was closed"},
    Entry{Text::CtlDeadline, kSameInBoth, "no whole reply within %1 s"},
    Entry{Text::CtlTooManyStands, kSameInBoth, "%1 stands hold more ports open than the open-file limit (%2) allows: standctl can take %3 at once. Raise the hard limit (ulimit -Hn, or LimitNOFILE= of a systemd unit) or split the stands file"},
    Entry{Text::CtlUnknownCommandNear, kSameInBoth, "unknown command: %1; did you mean %2? The commands: %3"},
    Entry{Text::CtlSameOutput, kSameInBoth, "%1 and %2 would both be saved to %3, and one backup would be lost: rename a stand, or put {n} in the output name"},
    Entry{Text::CtlPortForm, kSameInBoth, "%1 is not a port: a port is a serial device path such as /dev/ttyUSB0 or COM3, tcp://HOST:PORT or rfc2217://HOST:PORT"},
    Entry{Text::CtlAmbiguousModel, kSameInBoth, "\"%2\" starts more than one model of %1: %3"},
    Entry{Text::FileMissing, "%1 不存在", "%1 does not exist"},
    Entry{Text::FileIsFolder, "%1 是文件夹，不是文件", "%1 is a folder, not a file"},
    Entry{Text::FileIsFifo, "%1 是命名管道（FIFO），不是文件", "%1 is a FIFO, not a file"},
    Entry{Text::FileIsDevice, "%1 是设备，不是文件", "%1 is a device, not a file"},
    Entry{Text::FileIsSocket, "%1 是套接字，不是文件", "%1 is a socket, not a file"},
    Entry{Text::FileIsLinkLoop, "%1 是循环的符号链接，不指向任何文件", "%1 is a loop of symbolic links, not a file"},
    Entry{Text::FileTooLarge, "%1 大于 %2，不是本程序的数据文件", "%1 is larger than %2, too large for a data file of the program"},
    Entry{Text::FileUnreadable, "无法读取 %1", "%1 cannot be read"},
    Entry{Text::StartUpStopped, "启动未完成，未打开串口：%1", "Start-up stopped, no port was opened: %1"},
    Entry{Text::KeyFileTooFew, "%1 只有 %2 个按键条目，面板需要 40 个", "%1 holds %2 key entries; the panel needs 40"},
    Entry{Text::KeyFileBadEntry, "%1 第 %2 行：第 %3 个按键条目太短，没有按键代码和节拍",
          "%1 line %2: key entry %3 is too short to hold a key code and its pacing"},
    Entry{Text::TypeFileEmpty, "%1 中没有型号名称", "%1 holds no model name"},
    Entry{Text::CtlStandsControl, kSameInBoth, "%1 line %2: a stand's name or port holds a control character"},
    Entry{Text::CtlOutputNotFile, kSameInBoth, "cannot write %1: it is no regular file, and a backup never takes its place (%2)"},
    Entry{Text::BackupNotSaved, "未保存：%1。备份文件不会取代它。", "Not saved: %1. A backup never takes its place."},
    Entry{Text::BackupNotOpened, "未打开：%1。只能打开普通的备份文件。", "Not opened: %1. Only an ordinary backup file can be opened."},
};

constexpr bool entriesInOrder()
{
    if (std::size(kEntries) != static_cast<std::size_t>(Text::Count))
        return false;
    for (std::size_t i = 0; i < std::size(kEntries); ++i)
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
    return QString::fromUtf8(language_ == Language::Chinese && e.chinese ? e.chinese : e.english);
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

QString Catalogue::baudListText(int baudIndex) const
{
    static constexpr std::array<const char *, 10> kBaudList{"2400b/s",  "4800b/s",  "7200b/s",  "9600b/s",
                                                            "14400b/s", "19200b/s", "28800b/s", "38400b/s",
                                                            "57600b/s", "115200b/s"};
    if (baudIndex < 0 || baudIndex >= int(kBaudList.size()))
        return {};
    return QString::fromLatin1(kBaudList[static_cast<std::size_t>(baudIndex)]);
}

QString Catalogue::keyStateCaption(const QString &name, bool released) const
{
    return name + QLatin1Char('(') + text(released ? Text::KeyReleased : Text::KeyPressed) + QLatin1Char(')');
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
