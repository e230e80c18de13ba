#pragma once
// The settings window (设置…): the overlay's scale, opacity, lock, toggle key, the guide panels'
// side, auto-hide, and the start's parallel downloads and offline start, as a dialog that takes the focus while it is
// open. OK writes what changed to zandrel.ini; what can take effect at once does, the rest says "重启后生效" in the
// window.

#include <QDialog>

#include <string>

class OverlayControls;
class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QSpinBox;
struct Settings;

class SettingsWindow : public QDialog {
public:
    // `settings` are the ones the program started with: the values shown for what the menu does
    // not change.
    SettingsWindow(OverlayControls& controls, const Settings& settings);

    // Shows the window with the current values, in front and with the focus.
    void open() override;
    void accept() override;

private:
    void showCurrentValues();
    // [layout] panels of the file: "right" or "left".
    std::string panelsSide() const;

    OverlayControls& m_controls;
    size_t m_parallel;
    bool m_offlineLast;
    QComboBox* m_scale;
    QComboBox* m_opacity;
    QCheckBox* m_lock;
    QKeySequenceEdit* m_toggleKey;
    QCheckBox* m_autoHide;
    QComboBox* m_panels;
    QSpinBox* m_parallelBox;
    QCheckBox* m_offline;
    QLabel* m_restart;
};
