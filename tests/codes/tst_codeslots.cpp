// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
// The code slot and power settings exchanges on their own, over a link on a fake port.
#include "codereplies.h"
#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "core/files/standsettings.h"
#include "core/link/frames.h"
#include "core/text/eventtexts.h"
#include "fakes.h"

#include <QtTest>

using namespace stand;
using namespace stand::test;

// Registers the two optional types with Qt's meta-type system so that QTest::addColumn and QFETCH
// can carry them as row data.
Q_DECLARE_METATYPE(std::optional<stand::Text>)
Q_DECLARE_METATYPE(std::optional<stand::CodeReply::Check>)

namespace {

// Builds one link with a Chinese catalogue and a recording feedback, puts the code slot and power
// exchanges on it, and gives it an opened fake port, so a test sees every frame written and every
// message reported. Members are built in declaration order, not in the order of the initializer
// list: port, feedback and catalogue exist before the link takes them, and the link exists before
// both exchanges. Reordering the fields would pass objects that are not yet built.
struct Rig
{
    Rig() : catalogue(Language::Chinese), link(catalogue, feedback), codeSlots(link), power(link)
    {
        // The port is opened before it becomes the link's line. A test that wants no port closes
        // it afterwards, as withNoPortNothingChanges does.
        port.open(1);
        link.setLine(&port);
    }
    // Puts the link into a known state through armLink: how the next reply is decoded, how many
    // ticks the receive side still waits, and how many ticks sending is held back. A pacing of 3
    // makes the queue busy, and a settle of 7 gives a value the test can check stays untouched.
    void arm(Decode decode, int settleTicks = 0, int pacingTicks = 0)
    {
        Request r;
        r.decode = decode;
        r.settleTicks = settleTicks;
        r.pacingTicks = pacingTicks;
        armLink(link, port, r);
    }
    FakePort port;
    RecordingFeedback feedback;
    Catalogue catalogue;
    ShownLink link;
    CodeSlots codeSlots;
    PowerSettings power;
};

// Gives n one-digit hex numbers joined by single blanks, counting 0 to f and then starting over,
// so numbers(3) is "0 1 2" and numbers(18) ends "f 0 1". Each number parses to one byte, which
// puts exactly n bytes in a code.
QString numbers(int n)
{
    QStringList l;
    for (int i = 0; i < n; ++i)
        l << QString::number(i % 16, 16);
    return l.join(QLatin1Char(' '));
}


} // namespace

class TestCodeSlots : public QObject
{
    Q_OBJECT
private slots:
    // The file beside a backup: what is written reads back the same, byte for byte, FF and
    // empty slots and the power mode's bits included.
    void settingsFileRoundTrip()
    {
        StandSettings in;
        // The four codes are a 10-byte code with baud index 9, an empty slot, a full 58-byte code
        // of FF and a single zero byte. The round trip must keep empty, FF and NUL apart.
        in.codes << SlotCode{0, QByteArray::fromHex("0d2a706f773d6f6e230d"), 9} << SlotCode{1, {}}
                 << SlotCode{6, QByteArray(58, '\xff'), 0} << SlotCode{15, QByteArray(1, '\0'), 3};
        in.power = PowerValues{3, 25, 2, 10}; // not used, by infrared
        // Each line of the second argument becomes its own "# " line at the head of the file. The
        // prefix check also shows baud index 9 written as the rate 115200, and code bytes written
        // as upper-case hex.
        const QString text = formatStandSettings(in, QStringLiteral("room101\nsecond line"));
        QVERIFY2(text.startsWith(QLatin1String("# room101\n# second line\nslot 0 115200 0D 2A")), qPrintable(text));
        int line = 0;
        QString bad;
        // On failure parseStandSettings leaves the line number and the offending text in its two
        // out parameters, and the text becomes the failure message here.
        const auto out = parseStandSettings(text, line, bad);
        QVERIFY2(out, qPrintable(bad));
        QCOMPARE(out->codes, in.codes);
        QVERIFY(out->power);
        QCOMPARE(out->power->mode, 3);
        QCOMPARE(out->power->delay, 25);
        QCOMPARE(out->power->count, 2);
        QCOMPARE(out->power->minutes, 10);
        // The settings file takes the backup's name with ".codes" in place of ".bin", matched in
        // either case, and a name with no extension just gains it.
        QCOMPARE(settingsFileFor(QStringLiteral("/b/room101.bin")), QStringLiteral("/b/room101.codes"));
        QCOMPARE(settingsFileFor(QStringLiteral("/b/room101.BIN")), QStringLiteral("/b/room101.codes"));
        QCOMPARE(settingsFileFor(QStringLiteral("/b/room101")), QStringLiteral("/b/room101.codes"));
    }

    void settingsFileBadLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("slot 5 is nobody's") << "slot 5 empty" << 1;
        QTest::newRow("a slot twice") << "slot 1 empty\n\nslot 1 9600 01" << 3;
        QTest::newRow("a rate the stand does not know") << "# x\nslot 1 1200 01" << 2;
        QTest::newRow("no code bytes") << "slot 1 9600" << 1;
        QTest::newRow("a code byte of three digits") << "slot 1 9600 010" << 1;
        // Fifty-nine code bytes are one more than the 58 a slot holds, so the line is refused even
        // though each byte is good.
        QTest::newRow("59 code bytes") << QStringLiteral("slot 1 9600") + QString(" 01").repeated(59) << 1;
        QTest::newRow("empty with bytes") << "slot 1 empty 01" << 1;
        QTest::newRow("power, a word for the mode") << "power 5 maybe rs232 20 3" << 1;
        QTest::newRow("power twice") << "power 5 on rs232 20 3\npower 5 on ir 20 3" << 2;
        QTest::newRow("power, 0 minutes") << "power 0 on rs232 20 3" << 1;
        QTest::newRow("power, a delay off the 5 s steps") << "power 5 on rs232 12 3" << 1;
        QTest::newRow("power, 11 times") << "power 5 on ir 20 11" << 1;
        QTest::newRow("something else") << "serial 4242" << 1;
    }
    void settingsFileBadLines()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        int at = 0;
        QString bad;
        QVERIFY(!parseStandSettings(text, at, bad));
        QCOMPARE(at, line);
        // The reported text is the failing line, trimmed. value() gives an empty string rather
        // than failing if the line number lies past the end.
        QCOMPARE(bad, text.split(QLatin1Char('\n')).value(line - 1).trimmed());
    }

    void hexCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // the code, or its size only: QByteArray(58, 'n')
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<std::optional<CodeFault>>("fault");
        // NotBytes is the fault for any text that is not blank-separated hex numbers. TooLong is
        // kept for more than 58 numbers.
        const std::optional<CodeFault> none, dataError = CodeFault::NotBytes, tooLong = CodeFault::TooLong;
        // The trimmed column is the text the parser reports back, kept even when parsing fails, so
        // outer blanks are gone but inner ones stay as typed. One-digit numbers and either case
        // are accepted: " 0A 1 ff " gives 0A 01 FF.
        QTest::newRow("trimmed, one and two digits") << " 0A 1 ff " << bytes("0a01ff") << "0A 1 ff" << none;
        // Exactly one blank separates numbers. Two blanks in a row, a tab, three digits or a
        // letter past F all fail as NotBytes, and blanks alone trim to an empty text and fail the
        // same way.
        QTest::newRow("double blank") << "01  02" << QByteArray() << "01  02" << dataError;
        QTest::newRow("three digits") << "01 002" << QByteArray() << "01 002" << dataError;
        QTest::newRow("G in a number") << "01 G2" << QByteArray() << "01 G2" << dataError;
        QTest::newRow("tab is no blank") << "\t01" << QByteArray() << "\t01" << dataError;
        QTest::newRow("blanks only") << "   " << QByteArray() << "" << dataError;
        QTest::newRow("a character beyond Latin-1") << QString::fromUtf8("0展") << QByteArray() << QString::fromUtf8("0展")
                                                     << dataError;
        // The 58-number limit: numbers(58) passes and numbers(59) is TooLong. With 60 numbers the
        // fault depends on where the bad one sits. "XY" as the eleventh number reports NotBytes,
        // while "XY" as the 59th reports TooLong, so the numbers within the limit are checked
        // before the count is.
        QTest::newRow("58 numbers") << numbers(58) << QByteArray(58, 'n') << numbers(58) << none;
        QTest::newRow("59 numbers") << numbers(59) << QByteArray() << numbers(59) << tooLong;
        QTest::newRow("bad number among the first 58 of 60") << numbers(10) + " XY " + numbers(49) << QByteArray()
                                                             << numbers(10) + " XY " + numbers(49) << dataError;
        QTest::newRow("bad number past the 58th") << numbers(58) + " XY" << QByteArray() << numbers(58) + " XY"
                                                  << tooLong;
    }
    void hexCodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, trimmed);
        QFETCH(std::optional<CodeFault>, fault);
        const ParsedCode p = parseHexCode(text);
        QCOMPARE(p.fault, fault);
        QCOMPARE(p.trimmed, trimmed);
        // A leading 'n' in the expected bytes marks a size-only row, so numbers(58) need not be
        // spelled out byte by byte. The other rows compare byte for byte.
        if (bytes.startsWith('n'))
            QCOMPARE(p.bytes.size(), bytes.size());
        else
            QCOMPARE(p.bytes, bytes);
    }

    // Unlike hex, ASCII text is taken as it stands, blanks included. Each character below 256
    // becomes its Latin-1 byte, so U+00E9 becomes E9. More than 58 characters is TooLong with no
    // bytes, and a character past Latin-1 is NotSingleByte.
    void asciiCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<CodeFault>>("fault");
        const std::optional<CodeFault> none;
        QTest::newRow("blank kept") << "AB C" << QByteArray("AB C") << none;
        QTest::newRow("outer blanks kept") << " A " << QByteArray(" A ") << none;
        QTest::newRow("Latin-1 byte") << QString(QChar(0xE9)) << QByteArray("\xE9") << none;
        QTest::newRow("58 characters") << QString(58, QLatin1Char('x')) << QByteArray(58, 'x') << none;
        QTest::newRow("59 characters") << QString(59, QLatin1Char('x')) << QByteArray()
                                       << std::optional(CodeFault::TooLong);
        QTest::newRow("several hundred") << QString(400, QLatin1Char('x')) << QByteArray()
                                         << std::optional(CodeFault::TooLong);
        QTest::newRow("Chinese character") << QString::fromUtf8("A展") << QByteArray()
                                           << std::optional(CodeFault::NotSingleByte);
    }
    void asciiCodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<CodeFault>, fault);
        const ParsedCode p = parseAsciiCode(text);
        QCOMPARE(p.fault, fault);
        QCOMPARE(p.bytes, bytes);
        // For text that parses, formatting the bytes back in ASCII form returns the same text, so
        // a code read from the stand shows as it was typed.
        if (!fault)
            QCOMPARE(formatCodeText(p.bytes, int(p.bytes.size()), CodeForm::Ascii), text);
    }

    // formatCodeText formats only the first n bytes: with n = 3 the trailing 7F of 01 0A FF 7F is
    // dropped. Hex comes out as upper-case pairs joined by blanks, and ASCII maps each byte to its
    // character, so 0D becomes a carriage return. A count of 0 gives an empty string.
    void formatsTheFirstNBytes()
    {
        QCOMPARE(formatCodeText(bytes("010aff7f"), 3, CodeForm::Hex), QStringLiteral("01 0A FF"));
        QCOMPARE(formatCodeText(bytes("41420d"), 3, CodeForm::Ascii), QStringLiteral("AB\r"));
        QCOMPARE(formatCodeText(bytes("41"), 0, CodeForm::Hex), QString());
    }

    void frames()
    {
        // Projector zone 1, baud index 3, code 1 2 3.
        QByteArray expected = bytes("a8010303010203") + QByteArray(55, '\0') + bytes("068a");
        // The write frame is 64 bytes: A8, slot, baud index, code length and the code, then zeros
        // up to byte 61, then two closing bytes at 62 and 63. Here 7 header-and-code bytes plus 55
        // zeros make 62, and 06 8A close the frame. The byte at 62 changes with the content; it is
        // 0A in the window test.
        QCOMPARE(slotWriteFrame(1, 3, bytes("010203")), expected);
        // A read or delete request is four bytes: A7, slot, operation and 7A, with Read as 01 and
        // Delete as 00.
        QCOMPARE(slotRequestFrame(0x0F, SlotOperation::Read), bytes("a70f017a"));
        QCOMPARE(slotRequestFrame(0x00, SlotOperation::Delete), bytes("a700007a"));
    }

    // Only a 64-byte reply is accepted, with a length of at most 58 and a baud index of at most 9.
    // A length of 0 is a valid empty code. The 63- and 65-byte rows are otherwise good replies, so
    // their size alone decides them.
    void codeReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QByteArray>("code");
        QTest::newRow("good") << codeReply(3, bytes("010aff"), 3) << true << 3 << bytes("010aff");
        QTest::newRow("N = 0") << codeReply(0, {}, 0) << true << 0 << QByteArray();
        QTest::newRow("58 bytes") << codeReply(9, QByteArray(58, '\x11'), 58) << true << 9 << QByteArray(58, '\x11');
        QTest::newRow("63 bytes") << codeReply(3, bytes("010aff"), 3).left(63) << false << 0 << QByteArray();
        QTest::newRow("65 bytes") << codeReply(3, bytes("010aff"), 3) + bytes("00") << false << 0 << QByteArray();
        QTest::newRow("sum off by one") << codeReply(3, bytes("010aff"), 3, 1) << false << 0 << QByteArray();
        QTest::newRow("N past the code area") << codeReply(3, bytes("01"), 59) << false << 0 << QByteArray();
        QTest::newRow("baud index 10") << codeReply(10, bytes("01"), 1) << false << 0 << QByteArray();
    }
    void codeReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(int, baud);
        QFETCH(QByteArray, code);
        // With no slot argument decodeCodeReply does no slot check. failed holds the check that
        // did not pass, and the fields of a refused reply are not compared.
        const CodeReply r = decodeCodeReply(replyOf(reply));
        QCOMPARE(!r.failed.has_value(), accepted);
        if (!accepted)
            return;
        QCOMPARE(r.baudIndex, baud);
        QCOMPARE(r.code, code);
    }

    // A reply must name the slot asked for and end with its end byte: another slot's code, or
    // a frame that only has the length, is no answer to the read.
    void codeReplyAnswersTheRead_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("asked");
        QTest::addColumn<std::optional<CodeReply::Check>>("failed");
        const auto none = std::optional<CodeReply::Check>();
        // Zeroing byte 63 leaves a frame whose length and sum are right but which has no end byte.
        QByteArray endless = codeReply(3, bytes("01"), 1, 0, 9);
        endless[63] = '\0';
        QTest::newRow("the slot asked for") << codeReply(3, bytes("01"), 1, 0, 9) << 9 << none;
        QTest::newRow("slot 15") << codeReply(3, bytes("01"), 1, 0, 15) << 15 << none;
        QTest::newRow("another slot") << codeReply(3, bytes("01"), 1, 0, 9) << 3
                                      << std::optional(CodeReply::Check::Slot);
        // codeReply gives slot 0 when no slot is passed, so asking for slot 6 fails the slot
        // check.
        QTest::newRow("slot 0 for slot 6") << codeReply(3, bytes("01"), 1) << 6 << std::optional(CodeReply::Check::Slot);
        QTest::newRow("end byte 00") << endless << 9 << std::optional(CodeReply::Check::EndByte);
        QByteArray requestEnd = codeReply(3, bytes("01"), 1, 0, 9);
        // 7A closes a request frame, not a reply, so it is refused as a reply's end byte too.
        requestEnd[63] = char(0x7A);
        QTest::newRow("the request's end byte") << requestEnd << 9 << std::optional(CodeReply::Check::EndByte);
    }
    void codeReplyAnswersTheRead()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, asked);
        QFETCH(std::optional<CodeReply::Check>, failed);
        // Passing the asked slot turns the slot check on. A failed check must leave the code
        // empty, so nothing from the refused reply can be shown.
        const CodeReply r = decodeCodeReply(replyOf(reply), std::uint8_t(asked));
        QCOMPARE(r.failed, failed);
        if (failed) {
            QVERIFY(r.code.isEmpty());
        } else {
            QCOMPARE(r.slot, asked);
            QCOMPARE(r.code, bytes("01"));
        }
    }

    void writeAcknowledgements_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        // A write acknowledgement is 8A, slot, status and A8. Status 00 is success, and the other
        // values seen here (01, 02) are failure. The function name goes into the message, and a
        // reply of any other size gives the general failure text without it.
        QTest::newRow("accepted") << bytes("8a0100a8") << int(Language::Chinese) << QString::fromUtf8("写入功能码 OFF 成功");
        QTest::newRow("refused") << bytes("8a0101a8") << int(Language::Chinese) << QString::fromUtf8("写入功能码 OFF 失败");
        QTest::newRow("5 bytes") << bytes("8a0100a800") << int(Language::Chinese)
                                 << QString::fromUtf8("写入投影机代码失败");
        QTest::newRow("English accepted") << bytes("8a0100a8") << int(Language::English)
                                          << "Writing projector code OFF succeed";
        QTest::newRow("English refused") << bytes("8a0102a8") << int(Language::English)
                                         << "Writing projector code OFF fail";
    }
    void writeAcknowledgements()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, language);
        QFETCH(QString, message);
        Rig rig;
        const WriteAck ack = decodeWriteAck(replyOf(reply));
        QCOMPARE(writeAckMessage(Catalogue(Language(language)), ack, QStringLiteral("OFF")), message);
    }

    // Every request ends the same way: decode the next reply, wait 50 ticks, report a silence.
    void requestsArmTheReplyTimeout()
    {
        Rig rig;
        rig.arm(Decode::Skip);
        // The read goes out at once because the port is open and nothing holds the queue.
        QCOMPARE(rig.codeSlots.requestRead(0x0F), SendOutcome::Sent);
        QCOMPARE(rig.port.written.last(), bytes("a70f017a"));
        // Every request sets a 50-tick reply wait and clears the skip armed just before it, so the
        // reply to this read is decoded.
        QCOMPARE(rig.link.state().rxSettleTicks, 50);
        QVERIFY(rig.link.state().replyPending);
        QVERIFY(!rig.link.state().skipNextDecode);
        // After 49 ticks the wait is still running. The 50th tick reports the silence, in Chinese
        // because the Rig's catalogue is Chinese.
        for (int i = 0; i < 49; ++i)
            rig.link.tick();
        QVERIFY(rig.feedback.messages.isEmpty());
        rig.link.tick();
        QCOMPARE(rig.feedback.messages,
                 QStringList{QString::fromUtf8("系统未连接，请检查连接线并确认设备处于正常开机状态")});
    }

    void writeWhileTheQueueIsPacedSendsNothing()
    {
        Rig rig;
        // Three ticks of pacing make a write Busy before its text is parsed. So even "zz", which
        // is not hex, reports no fault, and nothing is written.
        rig.arm(Decode::AsBefore, 0, 3);
        const WriteResult w = rig.codeSlots.requestWrite(0, 0, QStringLiteral("zz"), CodeForm::Hex);
        QCOMPARE(w.outcome, SendOutcome::Busy);
        QVERIFY(!w.fault); // not even parsed
        QVERIFY(rig.port.written.isEmpty());
        // read and delete do not wait for the pacing
        QCOMPARE(rig.codeSlots.requestRead(0), SendOutcome::Sent);
        QCOMPARE(rig.codeSlots.requestDelete(0), SendOutcome::Sent);
        QCOMPARE(rig.port.written, (QList<QByteArray>{bytes("a700017a"), bytes("a700007a")}));
    }

    void withNoPortNothingChanges()
    {
        Rig rig;
        rig.port.close();
        // Arming after the port is closed gives a state to compare with. Each request below must
        // report NoPort before it touches the settle count, the pacing or the pending reply.
        rig.arm(Decode::AsBefore, 7);
        QCOMPARE(rig.codeSlots.requestWrite(0, 0, QStringLiteral("01"), CodeForm::Hex).outcome, SendOutcome::NoPort);
        QCOMPARE(rig.codeSlots.requestRead(0), SendOutcome::NoPort);
        QCOMPARE(rig.power.requestRead(PowerWait::HoldQueue), SendOutcome::NoPort);
        QCOMPARE(rig.power.startIrLearning(), SendOutcome::NoPort);
        QCOMPARE(rig.power.requestWrite(QStringLiteral("10"), QStringLiteral("1"), {}, PowerWait::ArmTimeout)
                     .outcome,
                 SendOutcome::NoPort);
        QCOMPARE(rig.link.state().rxSettleTicks, 7);
        QCOMPARE(rig.link.state().txPacingTicks, 0);
        QVERIFY(!rig.link.state().replyPending);
    }

    // An empty text fails as NotBytes in both forms, not as TooLong or NotSingleByte, and nothing
    // is written.
    void emptyCodeIsRefused()
    {
        Rig rig;
        for (CodeForm form : {CodeForm::Hex, CodeForm::Ascii}) {
            const WriteResult w = rig.codeSlots.requestWrite(0, 0, QString(), form);
            QCOMPARE(w.outcome, SendOutcome::Refused);
            QCOMPARE(*w.fault, CodeFault::NotBytes);
        }
        QVERIFY(rig.port.written.isEmpty());
    }

    void powerFrames_data()
    {
        QTest::addColumn<bool>("used");
        QTest::addColumn<bool>("infrared");
        QTest::addColumn<int>("delayPos");
        QTest::addColumn<int>("countPos");
        QTest::addColumn<int>("minutesPos");
        QTest::addColumn<QByteArray>("frame");
        // The frame is A9, 01, mode, delay, count, minutes, 9A. Mode is 01 for an unused function,
        // 02 for infrared and 00 for RS-232. Positions map to values: delay is 10 + 5 × position,
        // and count and minutes are position + 1. Untouched, position -1 gives delay 5 and count
        // 0, and position 1 gives 2 minutes. In the third row, position 10 gives 3C (60 s) and
        // position 9 gives 0A for both count and minutes.
        QTest::newRow("untouched window") << false << false << -1 << -1 << 1 << bytes("a901010500029a");
        QTest::newRow("infrared, 20 s, 3 times, 5 min") << true << true << 2 << 2 << 4 << bytes("a901021403059a");
        QTest::newRow("RS-232, 60 s, 10 times") << true << false << 10 << 9 << 9 << bytes("a901003c0a0a9a");
    }
    void powerFrames()
    {
        QFETCH(bool, used);
        QFETCH(bool, infrared);
        QFETCH(int, delayPos);
        QFETCH(int, countPos);
        QFETCH(int, minutesPos);
        QFETCH(QByteArray, frame);
        QCOMPARE(powerWriteFrame(powerValuesOf(PowerControls{used, infrared, delayPos, countPos, minutesPos})), frame);
    }

    void powerTexts_data()
    {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("count");
        QTest::addColumn<std::optional<PowerFault>>("fault");
        QTest::addColumn<QString>("delayAfter");
        QTest::addColumn<QString>("countAfter");
        const std::optional<PowerFault> none;
        // The texts come back trimmed and rounded down to an integer: 2.7 becomes 2, and -0.5
        // becomes -1, which then fails as below one. The delay may go up to 255 and the count up
        // to 10. Faults are checked in a fixed order: a delay that is not a number before the
        // count, and below one before too long, so 300 with count 0 reports BelowOne.
        QTest::newRow("presets") << "10" << "1" << none << "10" << "1";
        QTest::newRow("2.7 is cut to 2") << "2.7" << "1" << none << "2" << "1";
        QTest::newRow("blanks around") << " 20 " << "3" << none << "20" << "3";
        QTest::newRow("-0.5 is cut to -1") << "-0.5" << "1" << std::optional(PowerFault::BelowOne) << "-1" << "1";
        QTest::newRow("zero count") << "10" << "0" << std::optional(PowerFault::BelowOne) << "10" << "0";
        QTest::newRow("empty delay") << "" << "1" << std::optional(PowerFault::DelayNotANumber) << "" << "1";
        QTest::newRow("letter delay first") << "x" << "y" << std::optional(PowerFault::DelayNotANumber) << "x" << "y";
        QTest::newRow("letter count") << "10" << "a" << std::optional(PowerFault::CountNotANumber) << "10" << "a";
        QTest::newRow("255 passes") << "255" << "10" << none << "255" << "10";
        QTest::newRow("256") << "256" << "1" << std::optional(PowerFault::DelayTooLong) << "256" << "1";
        QTest::newRow("11 times") << "10" << "11" << std::optional(PowerFault::CountTooHigh) << "10" << "11";
        QTest::newRow("less than 1 before too long") << "300" << "0" << std::optional(PowerFault::BelowOne)
                                                     << "300" << "0";
    }
    void powerTexts()
    {
        QFETCH(QString, delay);
        QFETCH(QString, count);
        QFETCH(std::optional<PowerFault>, fault);
        QFETCH(QString, delayAfter);
        QFETCH(QString, countAfter);
        Rig rig;
        const auto r = rig.power.requestWrite(delay, count, PowerControls{false, false, -1, -1, 1},
                                                    PowerWait::ArmTimeout);
        QCOMPARE(r.check.fault, fault);
        QCOMPARE(r.check.delayText, delayAfter);
        QCOMPARE(r.check.countText, countAfter);
        // A write frame goes out only when both texts pass.
        QCOMPARE(rig.port.written.size(), fault ? 0 : 1);
    }

    // The projector window waits for the answer; the visualizer window holds the queue instead,
    // so its silence is never reported.
    void powerRequestsWaitByWindow_data()
    {
        QTest::addColumn<int>("wait");
        QTest::addColumn<int>("settle");
        QTest::addColumn<int>("pacing");
        // The projector waits for the answer with 50 settle ticks. The visualizer instead holds
        // the queue with 50 pacing ticks and no settle count. Both send the same read frame.
        QTest::newRow("projector") << int(PowerWait::ArmTimeout) << 50 << 0;
        QTest::newRow("visualizer") << int(PowerWait::HoldQueue) << 0 << 50;
    }
    void powerRequestsWaitByWindow()
    {
        QFETCH(int, wait);
        QFETCH(int, settle);
        QFETCH(int, pacing);
        Rig rig;
        QCOMPARE(rig.power.requestRead(PowerWait(wait)), SendOutcome::Sent);
        QCOMPARE(rig.port.written.last(), bytes("a900000000009a"));
        QCOMPARE(rig.link.state().rxSettleTicks, settle);
        QCOMPARE(rig.link.state().txPacingTicks, pacing);
        QVERIFY(rig.link.state().replyPending);
        // While held back, every guarded request is refused silently.
        if (pacing > 0) {
            QCOMPARE(rig.power.requestRead(PowerWait(wait)), SendOutcome::Busy);
            QCOMPARE(rig.power.startIrLearning(), SendOutcome::Busy);
            QCOMPARE(rig.power.requestWrite(QStringLiteral("10"), QStringLiteral("1"), {}, PowerWait(wait)).outcome,
                     SendOutcome::Busy);
            QCOMPARE(rig.port.written.size(), 1);
        }
        // With no answer the wait ends by its settle count or by its pacing, with the box, and
        // leaves the link idle: nothing is held for a later decode.
        for (int i = 0; i < 60; ++i)
            rig.link.tick();
        QCOMPARE(rig.feedback.messages.size(), 1);
        QVERIFY(rig.link.idle());
    }

    void irLearningArmsNoTimeout()
    {
        Rig rig;
        rig.arm(Decode::Skip);
        // The learning frame is A5 05 4D 5A. Unlike the reads, it sets no reply wait and leaves
        // nothing pending, but it still clears the skip armed before it.
        QCOMPARE(rig.power.startIrLearning(), SendOutcome::Sent);
        QCOMPARE(rig.port.written, QList<QByteArray>{bytes("a5054d5a")});
        QVERIFY(!rig.link.state().skipNextDecode);
        QCOMPARE(rig.link.state().rxSettleTicks, 0);
        QVERIFY(!rig.link.state().replyPending);
    }

    void powerReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("accepted");
        // Power replies are told apart by size and last byte. Three bytes (9A, status, A9) are a
        // write answer, accepted only on status 00. Seven bytes ending in A9 are a settings
        // record. A seven-byte frame ending in anything else, or a four-byte one, is ignored.
        // accepted stays false for a record.
        QTest::newRow("write accepted") << bytes("9a00a9") << int(PowerReply::Kind::WriteAnswer) << true;
        QTest::newRow("write refused") << bytes("9a05a9") << int(PowerReply::Kind::WriteAnswer) << false;
        QTest::newRow("settings") << bytes("9a0003140205a9") << int(PowerReply::Kind::Settings) << false;
        QTest::newRow("settings without A9") << bytes("9a0003140205a8") << int(PowerReply::Kind::Ignored) << false;
        QTest::newRow("4 bytes") << bytes("9a0000a9") << int(PowerReply::Kind::Ignored) << false;
    }
    void powerReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, kind);
        QFETCH(bool, accepted);
        const PowerReply r = decodePowerReply(replyOf(reply));
        QCOMPARE(int(r.kind), kind);
        QCOMPARE(r.accepted, accepted);
    }

    // List positions a stored record selects; a value that fits no list leaves the others.
    void powerFill_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QList<int>>("positions"); // -2: not applied
        // With list sizes 11, 10 and 10, a delay maps to round((delay − 10) / 5): 20 gives 2, 12
        // gives 0.4 and so 0, 13 gives 0.6 and so 1, 62 gives 10.4 and so 10, and 63 gives 11,
        // past the 11 entries. Count and minutes map to value − 1. A result of -1 (delay 5, count
        // 0) is applied and selects no entry. A result outside the list (delay 0, count 11,
        // minutes 11) gives no position and leaves that list as it was.
        QTest::newRow("20 s, 2, 5 min") << 20 << 2 << 5 << QList<int>{2, 1, 4};
        QTest::newRow("delay 0 fits no entry, the others do") << 0 << 2 << 5 << QList<int>{-2, 1, 4};
        QTest::newRow("delay 5: no entry") << 5 << 2 << 5 << QList<int>{-1, 1, 4};
        QTest::newRow("12 rounds down to 0") << 12 << 1 << 1 << QList<int>{0, 0, 0};
        QTest::newRow("13 rounds up to 1") << 13 << 1 << 1 << QList<int>{1, 0, 0};
        QTest::newRow("62 rounds to 10") << 62 << 1 << 1 << QList<int>{10, 0, 0};
        QTest::newRow("63 is past the list") << 63 << 1 << 1 << QList<int>{-2, 0, 0};
        QTest::newRow("count 11 fits no entry") << 10 << 11 << 1 << QList<int>{0, -2, 0};
        QTest::newRow("count 0: no entry") << 10 << 0 << 3 << QList<int>{0, -1, 2};
        QTest::newRow("minutes 11") << 10 << 1 << 11 << QList<int>{0, 0, -2};
    }
    void powerFill()
    {
        QFETCH(int, delay);
        QFETCH(int, count);
        QFETCH(int, minutes);
        QFETCH(QList<int>, positions);
        const PowerFill f = powerFillOf(PowerValues{0, std::uint8_t(delay), std::uint8_t(count), std::uint8_t(minutes)},
                                        11, 10, 10);
        const QList<int> got{f.delayPosition.value_or(-2), f.countPosition.value_or(-2), f.minutesPosition.value_or(-2)};
        QCOMPARE(got, positions);
    }
};

// QTEST_MAIN builds main() to run every private slot, with each _data slot feeding its test. The
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCodeSlots)
#include "tst_codeslots.moc"
