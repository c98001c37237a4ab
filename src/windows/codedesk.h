// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include "core/exchanges/codeslots.h"
#include "core/exchanges/powersettings.h"

#include <QPointer>
#include <QString>

class QWidget;

namespace stand {

class Catalogue;
class CodeWindow;
class LinkFeedback;

// The control-code side of the console: the code slot and power exchanges, the replies they
// get, and the two code windows those replies fill. A slot request's answer comes through its
// completion; the reply handlers, registered once for the life of the console, take the
// replies that no request awaits, also with no window open.
class CodeDesk
{
public:
    CodeDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback, QString programFolder);
    ~CodeDesk();

    // A new projector (Form2) or visualizer (Form3) window, loaded and ready to be shown.
    CodeWindow *newProjectorWindow(QWidget *parent);
    CodeWindow *newVisualizerWindow(QWidget *parent);

    CodeSlots &codeSlots() { return codeSlots_; }
    PowerSettings &power() { return power_; }

    // The code windows' slot requests. `caption` is what an acknowledgement names: the
    // function caption of the window.
    WriteResult writeSlot(std::uint8_t slot, std::uint8_t baudIndex, const QString &text, CodeForm form,
                          const QString &caption);
    SendOutcome readSlot(std::uint8_t slot);
    SendOutcome deleteSlot(std::uint8_t slot, const QString &caption);

private:
    CompletionHandler answerTo(const QString &caption);
    void showSlotReply(Reply r, const QString &caption);
    void showCodeReply(const CodeReply &reply);
    void onPowerReply(Reply r);
    // The open code windows, projector first.
    QList<CodeWindow *> openWindows() const;

    const Catalogue &catalogue_;
    LinkFeedback &feedback_;
    QString programFolder_;
    CodeSlots codeSlots_;
    PowerSettings power_;
    QString lastCaption_; // for an acknowledgement that comes after its request's wait
    int projectorZone_ = 0;
    int visualizerZone_ = 0;
    QPointer<CodeWindow> projector_;
    QPointer<CodeWindow> visualizer_;
};

} // namespace stand
