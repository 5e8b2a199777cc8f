// The program's only window: six input boxes, the compute and exit buttons,
// three result labels and a picture area under a menu bar. It owns the one
// calculation record and talks to the engine through selectSection,
// chooseAlpha and computeDepths only.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <functional>

#include "engine/calc_state.h"
#include "engine/errors.h"
#include "ui/layout.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace velmora::ui {

class MainForm : public QMainWindow {
    Q_OBJECT

public:
    // Receives every message the window shows the user.
    using Notifier = std::function<void(const QString& message)>;

    // pictureFolder: where the section pictures are read from; empty means
    // the folder that holds the running program.
    explicit MainForm(const QString& pictureFolder = {}, QWidget* parent = nullptr);

    QString pictureFolder() const { return pictureFolder_; }
    void setPictureFolder(const QString& folder);

    // Replaces the message box by another way of telling the user.
    void setNotifier(Notifier notifier);

public slots:
    void jxdm_Click();
    void txdm_Click();
    void sjxdm_Click();
    void puxdm_Click();
    void uxdm_Click();
    void dnxs1_Click();
    void DNXS3_Click();
    void dnxs2_Click();
    void help_Click();
    void Command1_Click();
    void Command2_Click();

private:
    void buildControls();
    void buildMenus();
    void chooseSection(const SectionItem& item);
    void chooseCoefficient(const AlphaItem& item);
    void setCaption(QLabel* label, const QString& caption);
    void report(ErrorKind kind, const QString& detail = {});

    QLabel* label(int number) const { return labels_[number]; }

    CalcState state_;
    QString pictureFolder_;
    Notifier notifier_;

    QLabel* labels_[23] = {};  // Label1 .. Label22 at their numbers
    QLineEdit* texts_[7] = {};  // Text1 .. Text6 at their numbers
    QLabel* image_ = nullptr;
    QPushButton* compute_ = nullptr;
    QPushButton* exit_ = nullptr;
    QHash<const QLabel*, const ControlDesign*> labelDesigns_;
};

}  // namespace velmora::ui
