#pragma once
// Guide panels that let every click pass to the game below them ([ui] click_through=1): the player
// reads them while playing and never hits one by mistake. Such panels show no tooltips, as no
// pointer event reaches them.

#include <QObject>

struct GuidePanels;

class ClickThrough : public QObject {
public:
    // Watches every window the program shows; the panels of `panels` are the ones it concerns.
    ClickThrough(const GuidePanels& panels, bool on);

    bool on() const { return m_on; }
    // Takes effect on the open panels at once and on every panel opened later.
    void setOn(bool on);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isPanel(const QObject* window) const;
    void apply(QWidget& panel) const;

    const GuidePanels& m_panels;
    bool m_on;
};
