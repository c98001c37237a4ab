// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"
#include "windows/codewindowconfig.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace stand {

class CodeDesk;
class KeyZone;
class LinkFeedback;

// Form2 and Form3: the projector and the visualizer code window. One class; the config says
// which of the two it is.
class CodeWindow final : public QDialog
{
    Q_OBJECT
public:
    // The window opens on function zone `zone`; zoneChosen() tells whoever keeps it for the next
    // opening which zone was chosen since.
    CodeWindow(const CodeWindowConfig &config, const Catalogue &messages, CodeDesk &desk, LinkFeedback &feedback,
               int zone, const QString &programFolder, QWidget *parent);
    ~CodeWindow() override;

    // True from the end of loading until the window closes; replies fill the window only then.
    bool isOpen() const { return open_; }

    // The function zone chosen, and the baud rate's index in the list.
    int zone() const { return zone_; }
    int baudIndex() const { return baudIndex_; }
    std::uint8_t slotNumber() const;
    const CodeWindowConfig &config() const { return config_; }

    // A code reply for this window: its baud rate and code.
    void showCodeReply(const CodeReply &reply);
    // A power settings reply: fills the power frames.
    void fillPowerSettings(const PowerValues &values);

    void done(int result) override;

signals:
    void zoneChosen(int zone);

private:
    // The controls, in the order they are made, then their states and events.
    void build();
    void buildCodeEntry();
    void buildPowerFrames();
    void setInitialStates();
    void connectEvents();
    QWidget *host(const char *name);
    bool hasPlace(const char *name) const;
    void put(QWidget *w, const char *name);
    QGroupBox *makeFrame(const char *name, Text caption);
    QLabel *makeLabel(const char *name, const QString &text);
    QRadioButton *makeRadio(const char *name, Text caption);
    QPushButton *makeButton(const char *name, Text caption);
    QComboBox *makeList(const char *name);
    void groupPair(QAbstractButton *a, QAbstractButton *b);
    void load();

    void brandSelected();
    void modelSelected();
    void zoneSelected(int zone);
    void customMode();
    void brandMode();
    void writeCode();
    void readCode();
    void deleteCode();
    void writePower();
    void readPower();
    void irLearning();
    void functionUseClicked();
    void rs232Clicked();
    void infraredClicked();

    bool brandModeOn() const;
    bool released() const;
    CodeForm form() const;
    QString modelFile() const;
    QString programFile(const QString &name) const;
    void message(Text text);
    bool sent(SendOutcome outcome);
    // The control lies within the window's client area, where the user can see and reach it.
    bool reachable(const QWidget *w) const;

    const CodeWindowConfig &config_;
    const Catalogue &messages_;
    Catalogue captions_;
    CodeDesk &desk_;
    PowerSettings &power_;
    LinkFeedback &feedback_;
    int zone_;
    QString programFolder_;
    int baudIndex_ = 0;
    bool open_ = false;

    QGroupBox *windowFrame_ = nullptr;
    // Where the code comes from: typed, or the library's brand and model.
    QRadioButton *customOption_ = nullptr, *brandOption_ = nullptr;
    QRadioButton *hexOption_ = nullptr, *asciiOption_ = nullptr;
    std::array<QRadioButton *, 2> keyStateOptions_{}; // pressed, released
    QComboBox *brandList_ = nullptr, *modelList_ = nullptr, *baudList_ = nullptr;
    std::array<KeyZone *, 5> functionZones_{};
    QLineEdit *codeBox_ = nullptr;
    QLabel *functionCaption_ = nullptr;
    QPushButton *writeCodeButton_ = nullptr, *deleteCodeButton_ = nullptr, *readCodeButton_ = nullptr;
    // power frames: lists to choose from, boxes that show the stand's record
    QComboBox *powerDelayList_ = nullptr, *powerCountList_ = nullptr, *powerOffList_ = nullptr;
    QPushButton *readPowerButton_ = nullptr, *writePowerButton_ = nullptr, *irLearningButton_ = nullptr;
    QCheckBox *functionUseCheck_ = nullptr;
    QRadioButton *rs232Option_ = nullptr, *infraredOption_ = nullptr;
    QLineEdit *powerDelayBox_ = nullptr, *powerCountBox_ = nullptr, *powerOffBox_ = nullptr;
};

} // namespace stand
