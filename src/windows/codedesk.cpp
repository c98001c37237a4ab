// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/codedesk.h"

#include "core/text/eventtexts.h"
#include "windows/codewindow.h"
#include "windows/codewindowconfig.h"
#include "windows/linkfeedback.h"

namespace stand {

// codeSlots_ and power_ are built on the same link whose handlers are set below; the initializer
// order follows the members' declared order.
CodeDesk::CodeDesk(LinkEngine &link, const Catalogue &catalogue, LinkFeedback &feedback, QString programFolder)
    : catalogue_(catalogue), feedback_(feedback), programFolder_(std::move(programFolder)), codeSlots_(link),
      power_(link)
{
    // A code reply or write acknowledgement that no waiting request took arrives here, and is
    // named by the caption of the last write or delete that was sent.
    link.setHandler(frames::CodeReply, [this](Reply r) { showSlotReply(r, lastCaption_); });
    link.setHandler(frames::WriteAck, [this](Reply r) { showSlotReply(r, lastCaption_); });
    link.setHandler(frames::PowerReply, [this](Reply r) { onPowerReply(r); });
}

CodeDesk::~CodeDesk() = default;

// The zone chosen last is chosen again at the window's next opening.
CodeWindow *CodeDesk::newProjectorWindow(QWidget *parent)
{
    // Each call makes a new window. projector_ is a QPointer, so it becomes null once that window
    // is deleted. Using the window as the connection's context drops the zone lambda along with
    // it.
    projector_ = new CodeWindow(projectorWindowConfig(), catalogue_, *this, feedback_, projectorZone_,
                                programFolder_, parent);
    QObject::connect(projector_, &CodeWindow::zoneChosen, projector_, [this](int zone) { projectorZone_ = zone; });
    return projector_;
}

CodeWindow *CodeDesk::newVisualizerWindow(QWidget *parent)
{
    visualizer_ = new CodeWindow(visualizerWindowConfig(), catalogue_, *this, feedback_, visualizerZone_,
                                 programFolder_, parent);
    QObject::connect(visualizer_, &CodeWindow::zoneChosen, visualizer_, [this](int zone) { visualizerZone_ = zone; });
    return visualizer_;
}

// A window counts only while it exists and isOpen() holds, so a closed dialog that still exists
// gets no replies.
QList<CodeWindow *> CodeDesk::openWindows() const
{
    QList<CodeWindow *> open;
    for (const QPointer<CodeWindow> &w : {projector_, visualizer_})
        if (w && w->isOpen())
            open << w.data();
    return open;
}

WriteResult CodeDesk::writeSlot(std::uint8_t slot, std::uint8_t baudIndex, const QString &text, CodeForm form,
                               const QString &caption)
{
    // lastCaption_ changes only when the request actually left. A busy or unconnected write leaves
    // the caption of the previous one in place.
    const WriteResult r = codeSlots_.requestWrite(slot, baudIndex, text, form, answerTo(caption));
    if (r.outcome == SendOutcome::Sent)
        lastCaption_ = caption;
    return r;
}

SendOutcome CodeDesk::readSlot(std::uint8_t slot)
{
    // A read names no function of its own, so its answer carries the last sent caption.
    return codeSlots_.requestRead(slot, answerTo(lastCaption_));
}

SendOutcome CodeDesk::deleteSlot(std::uint8_t slot, const QString &caption)
{
    const SendOutcome sent = codeSlots_.requestDelete(slot, answerTo(caption));
    if (sent == SendOutcome::Sent)
        lastCaption_ = caption;
    return sent;
}

// The answer says what it answers: the completion holds the caption of its request.
CompletionHandler CodeDesk::answerTo(const QString &caption)
{
    // The caption is copied into the handler, so each answer names its own request, even after
    // later requests have changed lastCaption_. Completions of any kind other than Answered show
    // nothing here.
    return [this, caption](const Completion &c) {
        if (c.kind == Completion::Kind::Answered)
            showSlotReply(c.reply, caption);
    };
}

void CodeDesk::showSlotReply(Reply r, const QString &caption)
{
    // The reply family picks the path: an acknowledgement becomes a message naming the caption,
    // and anything else is checked as a code reply.
    if (frames::familyOf(r) == frames::WriteAck)
        feedback_.showMessage(writeAckMessage(catalogue_, codeSlots_.writeAckOf(r), caption));
    else
        showCodeReply(codeSlots_.checkedCodeReply(r));
}

void CodeDesk::showCodeReply(const CodeReply &reply)
{
    // A failed read gives one message and leaves every window's code box as it is.
    if (reply.failed) {
        feedback_.showMessage(catalogue_(Text::ReadCodeFailed));
        return;
    }
    // Both open windows, projector first, get the same reply.
    for (CodeWindow *w : openWindows())
        w->showCodeReply(reply);
}

void CodeDesk::onPowerReply(Reply r)
{
    const PowerReply reply = power_.powerReplyOf(r);
    switch (reply.kind) {
    case PowerReply::Kind::WriteAnswer:
        // A write answer shows only whether the stand accepted the mode.
        feedback_.showMessage(catalogue_(reply.accepted ? Text::PowerModeSet : Text::PowerModeFailed));
        break;
    case PowerReply::Kind::Settings:
        // A settings reply with no window open is dropped.
        for (CodeWindow *w : openWindows())
            w->fillPowerSettings(reply.values);
        break;
    case PowerReply::Kind::Ignored:
        break;
    }
}

} // namespace stand
