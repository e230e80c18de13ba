#include "shell/settings_window.h"

#include "shell/overlay_controls.h"
#include "shell/overlay_menu.h"
#include "shell/ini_file.h"
#include "shell/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString percent(double value)
{
    return QStringLiteral("%1 %").arg(qRound(value * 100));
}

// The entry of the value, added when the list does not offer it (a scale set in the file by hand).
void choose(QComboBox& box, double value)
{
    for (int i = 0; i < box.count(); ++i)
        if (std::abs(box.itemData(i).toDouble() - value) < 0.001) {
            box.setCurrentIndex(i);
            return;
        }
    box.addItem(percent(value), value);
    box.setCurrentIndex(box.count() - 1);
}

template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

SettingsWindow::SettingsWindow(OverlayControls& controls, const Settings& settings)
    : m_controls(controls),
      m_parallel(settings.parallel),
      m_offlineLast(settings.offlineLast),
      m_scale(named(new QComboBox, "settingScale")),
      m_opacity(named(new QComboBox, "settingOpacity")),
      m_lock(named(new QCheckBox(QStringLiteral("锁定工具栏的位置")), "settingLock")),
      m_toggleKey(named(new QKeySequenceEdit, "settingToggleKey")),
      m_autoHide(named(new QCheckBox(QStringLiteral("游戏不在前台时隐藏")), "settingAutoHide")),
      m_panels(named(new QComboBox, "settingPanels")),
      m_parallelBox(named(new QSpinBox, "settingParallel")),
      m_offline(named(new QCheckBox(QStringLiteral("没有网络时使用上次的数据")), "settingOffline")),
      m_restart(named(new QLabel, "settingRestart"))
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Zandrel 设置"));
    // A window of its own, in front of the overlay, that takes the focus for typing.
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    for (const double opacity : menuOpacities)
        m_opacity->addItem(percent(opacity), opacity);
    m_panels->addItem(QStringLiteral("屏幕右侧"), QStringLiteral("right"));
    m_panels->addItem(QStringLiteral("屏幕左侧"), QStringLiteral("left"));
    m_parallelBox->setRange(1, 64);
    m_restart->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("缩放"), m_scale);
    form->addRow(QStringLiteral("透明度"), m_opacity);
    form->addRow(QString(), m_lock);
    form->addRow(QStringLiteral("显示/隐藏热键"), m_toggleKey);
    form->addRow(QStringLiteral("攻略面板"), m_panels);
    form->addRow(QString(), m_autoHide);
    form->addRow(QStringLiteral("同时下载"), m_parallelBox);
    form->addRow(QString(), m_offline);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_restart);
    column->addWidget(buttons);
}

std::string SettingsWindow::panelsSide() const
{
    // As the file says: the guide panels read it once, when the program starts.
    try {
        return ini::load(m_controls.settingsFile()).value("layout", "panels").value_or("right");
    } catch (const std::runtime_error&) {
        return "right";
    }
}

void SettingsWindow::showCurrentValues()
{
    m_scale->clear();
    for (const double scale : wholeWindowScales(m_controls))
        m_scale->addItem(percent(scale), scale);
    choose(*m_scale, m_controls.choices().scale);
    choose(*m_opacity, m_controls.state().layout.opacity);
    m_lock->setChecked(m_controls.state().layout.locked);
    m_toggleKey->setKeySequence(m_controls.choices().toggleKey.value_or(QKeySequence()));
    m_autoHide->setChecked(m_controls.choices().autoHide);
    m_panels->setCurrentIndex(panelsSide() == "left" ? 1 : 0);
    m_parallelBox->setValue(int(m_parallel));
    m_offline->setChecked(m_offlineLast);
}

void SettingsWindow::open()
{
    showCurrentValues();
    m_restart->clear();
    show();
    raise();
    activateWindow();
}

void SettingsWindow::accept()
{
    QStringList restart;
    const auto later = [&](const QString& what) { restart.push_back(what); };
    const QMetaObject::Connection heard = connect(&m_controls, &OverlayControls::needsRestart, this, later);

    const double scale = m_scale->currentData().toDouble();
    if (std::abs(scale - m_controls.choices().scale) > 0.001)
        m_controls.setScale(scale);
    const double opacity = m_opacity->currentData().toDouble();
    if (std::abs(opacity - m_controls.state().layout.opacity) > 0.001)
        m_controls.setOpacity(opacity);
    if (m_lock->isChecked() != m_controls.state().layout.locked)
        m_controls.setLocked(m_lock->isChecked());
    const QKeySequence key = m_toggleKey->keySequence();
    m_controls.setToggleKey(key.isEmpty() ? std::nullopt : std::optional<QKeySequence>(QKeySequence(key[0])));
    if (m_autoHide->isChecked() != m_controls.choices().autoHide)
        m_controls.setAutoHide(m_autoHide->isChecked());
    const std::string side = m_panels->currentData().toString().toStdString();
    if (side != panelsSide())
        m_controls.saveForNextStart("layout", "panels", side, QStringLiteral("攻略面板的位置"));
    if (size_t(m_parallelBox->value()) != m_parallel) {
        m_parallel = size_t(m_parallelBox->value());
        m_controls.saveForNextStart("net", "parallel", std::to_string(m_parallel), QStringLiteral("同时下载"));
    }
    if (m_offline->isChecked() != m_offlineLast) {
        m_offlineLast = m_offline->isChecked();
        m_controls.saveForNextStart("net", "offline", m_offlineLast ? "last" : "off", QStringLiteral("离线启动"));
    }
    disconnect(heard);

    if (restart.isEmpty()) {
        QDialog::accept();
        return;
    }
    // Stays open for the player to read what waits for the next start.
    m_restart->setText(restart.join(QStringLiteral("、")) + QStringLiteral(" 重启后生效"));
}
