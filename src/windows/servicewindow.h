// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/servicerequests.h"

#include <QDialog>
#include <cstdint>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace stand {

class Catalogue;
class LinkFeedback;
class SettingsStore;

// Form7: the stand's serial number, touch-key sensitivity and IC card. Reached only through
// the hidden gesture of the compact panel.
class ServiceWindow final : public QDialog
{
    Q_OBJECT
public:
    ServiceWindow(const Catalogue &catalogue, ServiceRequests &requests, SettingsStore &settings,
                  LinkFeedback &feedback, QWidget *parent);
    ~ServiceWindow() override;

    // True from the end of loading until the window closes; replies fill the window only then.
    bool isOpen() const { return open_; }
    std::int32_t rememberedNumber() const { return rememberedNumber_; }

    // Replies for this window.
    void showSerialReply(const SerialReply &reply);
    void showLevel(int levelIndex);
    // The stand took the number last written: the next one is proposed.
    void serialWriteConfirmed();

    void done(int result) override;

private:
    void load();
    void unload();
    void writeSerial();
    void readSerial();
    void step(int by);
    void readLevel();
    void setLevel();
    void icCard();
    void dataError();

    const Catalogue &catalogue_;
    ServiceRequests &requests_;
    SettingsStore &settings_;
    LinkFeedback &feedback_;
    std::int32_t rememberedNumber_ = 0; // the number proposed, kept in the settings between runs
    std::optional<std::int32_t> written_; // sent, not yet confirmed
    bool open_ = false;
    bool unloaded_ = false;
    QLineEdit *serialBox_ = nullptr;
    QComboBox *levelList_ = nullptr;
};

} // namespace stand
