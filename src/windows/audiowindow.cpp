// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#include "windows/audiowindow.h"

#include "core/link/linkengine.h"
#include "core/text/catalogue.h"
#include "windows/kit/panelwidgets.h"
#include "windows/kit/windowparts.h"

#include <QMouseEvent>

namespace stand {

MouseButton::MouseButton(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

// QPushButton's own press handling is never called, so the button gets no clicked signal and no
// keyboard activation, whichever mouse button is pressed.
void MouseButton::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown();
    setDown(true);
    event->accept();
}

void MouseButton::mouseReleaseEvent(QMouseEvent *event)
{
    setDown(false);
    emit mouseUp();
    event->accept();
}

namespace {

// Each AudioKey is placed by its row and column.
struct AudioKey
{
    Text caption;
    int row;    // 1..6 from the top
    bool right; // right column: the increasing step
};

// By button index: the key code is 40 hex plus the index.
constexpr std::array<AudioKey, AudioWindow::kButtons> kKeys{{
    {Text::AudioFactoryReset, 6, true},
    {Text::AudioMuteOn, 1, true},
    {Text::AudioMuteOff, 1, false},
    {Text::AudioVolumeUp, 2, true},
    {Text::AudioVolumeDown, 2, false},
    {Text::AudioBassUp, 3, true},
    {Text::AudioBassDown, 3, false},
    {Text::AudioTrebleUp, 4, true},
    {Text::AudioTrebleDown, 4, false},
    {Text::AudioLoudnessUp, 5, true},
    {Text::AudioLoudnessDown, 5, false},
    {Text::AudioSave, 6, false},
}};

constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 30;
constexpr int kMargin = 22;
constexpr int kGap = 16;
constexpr int kTop = 44;

} // namespace

AudioWindow::AudioWindow(const Catalogue &catalogue, LinkEngine &link, QWidget *parent)
    : QDialog(parent), link_(link)
{
    setObjectName(QStringLiteral("Form4"));
    // The width is 2·22 + 2·105 + 16 = 270. The height passed on is 44 + 6·40 + 14 = 298.
    const int width = 2 * kMargin + 2 * kButtonWidth + kGap;
    dressSecondaryWindow(this, catalogue(Text::AudioCaption), QSize(width, kTop + 6 * (kButtonHeight + 10) + 14),
                         true);

    keyLamp_ = new Lamp(Lamp::Shape::Circle, QColor(0, 192, 0), QColor(0, 192, 0), 2, this);
    keyLamp_->setObjectName(QStringLiteral("Shape1"));
    // The lamp is centred at x = (270 − 18) / 2 = 126.
    keyLamp_->setGeometry((width - 18) / 2, 12, 18, 18);

    for (int i = 0; i < kButtons; ++i) {
        const AudioKey &k = kKeys[static_cast<std::size_t>(i)];
        auto *b = new MouseButton(catalogue(k.caption), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // For index 3 (volume up, row 2, right) this gives x = 22 + 105 + 16 = 143 and y = 44 + 40
        // = 84.
        b->setGeometry(kMargin + (k.right ? kButtonWidth + kGap : 0), kTop + (k.row - 1) * (kButtonHeight + 10),
                       kButtonWidth, kButtonHeight);
        connect(b, &MouseButton::mouseDown, this, [this, i] { press(i); });
        // Releasing any button puts the lamp out, whichever one lit it.
        connect(b, &MouseButton::mouseUp, this, [this] { keyLamp_->setLit(false); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
}

bool AudioWindow::lampLit() const
{
    return keyLamp_->isLit();
}

void AudioWindow::press(int index)
{
    keyLamp_->setLit(true);
    // The key code is 0x40 plus the index, so index 0 (factory reset) sends 0x40 and index 11
    // (save) sends 0x4B.
    link_.queueKeyCommand(static_cast<std::uint8_t>(kFirstAudioKey + index), kPacingTicks, false);
}

} // namespace stand
