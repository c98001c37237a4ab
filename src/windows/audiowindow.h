// SPDX-License-Identifier: Apache-2.0
// SPDX-FileCopyrightText: 2026 Stand console team
#pragma once

#include <QDialog>
#include <QPushButton>
#include <array>

namespace stand {

class Catalogue;
class Lamp;
class LinkEngine;

// A button that acts on mouse-down and mouse-up, with any mouse button, and does nothing when
// activated from the keyboard.
class MouseButton final : public QPushButton
{
    Q_OBJECT
public:
    MouseButton(const QString &text, QWidget *parent);

signals:
    void mouseDown();
    void mouseUp();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// Form4: twelve keys that step the amplifier, each a queued key command 40..4B.
class AudioWindow final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kButtons = 12;
    static constexpr std::uint8_t kPacingTicks = 10;
    // The amplifier's keys are 40.. in the panel's key codes, one per button.
    static constexpr std::uint8_t kFirstAudioKey = 0x40;

    AudioWindow(const Catalogue &catalogue, LinkEngine &link, QWidget *parent);

    bool lampLit() const;

private:
    void press(int index);

    LinkEngine &link_;
    Lamp *keyLamp_ = nullptr;
    std::array<MouseButton *, kButtons> buttons_{};
};

} // namespace stand
