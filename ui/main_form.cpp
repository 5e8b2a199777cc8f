#include "ui/main_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <array>
#include <future>
#include <string>
#include <string_view>

#include "ui/flow_tooltip.h"
#include "analysis/core/input_texts.h"
#include "ui/menu_keys.h"
#include "engine/solver.h"

namespace velmora::ui {

namespace {

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QRect pixelRect(const ControlDesign& design)
{
    return {toPixels(design.left), toPixels(design.top), toPixels(design.width), toPixels(design.height)};
}

// "Label14" -> 14: the number at the end of a default control name.
int numberOf(std::string_view name)
{
    int number = 0;
    for (char c : name)
        if (c >= '0' && c <= '9') number = number * 10 + (c - '0');
    return number;
}

void applyFont(QWidget* widget, const ControlDesign& design)
{
    if (design.family.empty()) return;
    QFont font(qs(design.family));
    font.setPointSizeF(design.points);
    font.setBold(design.bold);
    // Unhinted: the CJK outlines skip the auto-hinter, which costs start-up
    // time; the small sizes draw from the fonts' own bitmaps anyway.
    font.setHintingPreference(QFont::PreferNoHinting);
    widget->setFont(font);
}

template <std::size_t N, typename Item>
const Item& itemNamed(const Item (&items)[N], std::string_view action)
{
    for (const Item& item : items)
        if (item.action == action) return item;
    Q_UNREACHABLE();
}

}  // namespace

MainForm::MainForm(const QString& pictureFolder, QWidget* parent)
    : QMainWindow(parent),
      pictureFolder_(pictureFolder.isEmpty() ? QCoreApplication::applicationDirPath() : pictureFolder),
      notifier_([this](const QString& message) {
          QMessageBox::warning(this, windowTitle(), message);
      })
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(qs(WINDOW_CAPTION));
    buildControls();
    buildMenus();
    QIcon icon;
    for (const IconFile& file : ICONS) icon.addFile(qs(file.path), QSize(file.side, file.side));
    setWindowIcon(icon);
    setFixedSize(sizeHint());  // the client area is fixed, and so is the window
}

void MainForm::setPictureFolder(const QString& folder)
{
    pictureFolder_ = folder;
}

void MainForm::setNotifier(Notifier notifier)
{
    notifier_ = std::move(notifier);
}

void MainForm::buildControls()
{
    // The photograph decodes on a second core while the controls are built.
    // The box stretches it to its own size anyway, and decoding it at that
    // size is much quicker than decoding all of it and scaling it down.
    std::future<QImage> photograph = std::async(std::launch::async, [] {
        QImageReader reader(qs(PHOTOGRAPH));
        reader.setScaledSize(pixelRect(CONTROLS[0]).size());
        return reader.read();
    });
    static_assert(CONTROLS[0].kind == ControlKind::Picture);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(toPixels(CLIENT_WIDTH_TWIPS), toPixels(CLIENT_HEIGHT_TWIPS));
    setCentralWidget(client);

    for (const ControlDesign& design : CONTROLS) {
        QWidget* widget = nullptr;
        switch (design.kind) {
        case ControlKind::Label: {
            auto* lbl = new QLabel(client);
            lbl->setAlignment((design.align == Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            lbl->setAutoFillBackground(!design.transparent);
            if (!design.colour.isDefault()) {
                QPalette palette = lbl->palette();
                palette.setColor(QPalette::WindowText, QColor(design.colour.r, design.colour.g, design.colour.b));
                lbl->setPalette(palette);
            }
            labels_[numberOf(design.name)] = lbl;
            labelDesigns_.insert(lbl, &design);
            widget = lbl;
            break;
        }
        case ControlKind::TextBox: {
            auto* box = new QLineEdit(client);
            texts_[numberOf(design.name)] = box;
            connect(box, &QLineEdit::returnPressed, this, &MainForm::Command1_Click);
            widget = box;
            break;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(qs(design.caption), client);
            // Return and Enter press the focused button, as Space does.
            button->setAutoDefault(true);
            widget = button;
            break;
        }
        case ControlKind::Picture: {
            image_ = new QLabel(client);
            image_->setScaledContents(true);
            widget = image_;
            break;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(client);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            widget = line;
            break;
        }
        }
        widget->setObjectName(qs(design.name));
        applyFont(widget, design);
        QRect box = pixelRect(design);
        if (design.kind == ControlKind::Line) box.setHeight(2);
        widget->setGeometry(box);
        if (auto* lbl = qobject_cast<QLabel*>(widget); lbl && lbl != image_)
            setCaption(lbl, qs(design.caption));
    }

    compute_ = client->findChild<QPushButton*>(QStringLiteral("Command1"));
    exit_ = client->findChild<QPushButton*>(QStringLiteral("Command2"));
    connect(compute_, &QPushButton::clicked, this, &MainForm::Command1_Click);
    connect(exit_, &QPushButton::clicked, this, &MainForm::Command2_Click);

    // The results can be selected with the mouse and copied.
    for (int n = 10; n <= 12; ++n) label(n)->setTextInteractionFlags(Qt::TextSelectableByMouse);

    image_->setPixmap(QPixmap::fromImage(photograph.get()));

    QWidget* previous = nullptr;
    for (std::string_view name : FOCUS_ORDER) {
        QWidget* next = client->findChild<QWidget*>(qs(name));
        next->setFocusPolicy(Qt::StrongFocus);
        if (previous) setTabOrder(previous, next);
        previous = next;
    }
}

void MainForm::buildMenus()
{
    QHash<QString, QMenu*> submenus;
    for (const MenuItem& item : MENUS) {
        const QString name = qs(item.name);
        bool isSubmenu = false;
        for (const MenuItem& other : MENUS) isSubmenu = isSubmenu || other.parent == item.name;
        if (isSubmenu) {
            QMenu* menu = menuBar()->addMenu(qs(item.caption));
            menu->setObjectName(name);
            submenus.insert(name, menu);
            continue;
        }
        QAction* action = item.parent.empty() ? menuBar()->addAction(qs(item.caption))
                                              : submenus.value(qs(item.parent))->addAction(qs(item.caption));
        action->setObjectName(name);
    }

    const std::pair<const char*, void (MainForm::*)()> handlers[] = {
        {"jxdm", &MainForm::jxdm_Click},   {"txdm", &MainForm::txdm_Click},
        {"sjxdm", &MainForm::sjxdm_Click}, {"puxdm", &MainForm::puxdm_Click},
        {"uxdm", &MainForm::uxdm_Click},   {"dnxs1", &MainForm::dnxs1_Click},
        {"DNXS3", &MainForm::DNXS3_Click}, {"dnxs2", &MainForm::dnxs2_Click},
        {"help", &MainForm::help_Click},
    };
    for (const auto& [name, handler] : handlers)
        connect(menuBar()->findChild<QAction*>(QLatin1String(name)), &QAction::triggered, this, handler);
    enableMenuBarKeys(*this);
}

// A label takes the size of its caption. It stays anchored at its top-left
// corner, or, when its caption is centred, at the centre of its design box.
void MainForm::setCaption(QLabel* lbl, const QString& caption)
{
    lbl->setText(caption);
    lbl->adjustSize();
    const ControlDesign& design = *labelDesigns_.value(lbl);
    const QRect box = pixelRect(design);
    if (design.align == Align::Centre) {
        QRect placed = lbl->geometry();
        placed.moveCenter(box.center());
        lbl->move(placed.topLeft());
    } else {
        lbl->move(box.topLeft());
    }
}

void MainForm::report(ErrorKind kind, const QString& detail)
{
    const std::string text = errorText(kind, Language::Chinese, detail.toStdString());
    notifier_(QString::fromStdString(text));
}

void MainForm::chooseSection(const SectionItem& item)
{
    image_->clear();
    const QString path = pictureFolder_ + QDir::separator() + qs(item.picture);
    const QImage picture = QImageReader(path).read();
    if (picture.isNull()) {
        report(ErrorKind::PictureUnreadable, QDir::toNativeSeparators(path));
        return;
    }
    image_->setPixmap(QPixmap::fromImage(picture));
    for (int n = 14; n <= 21; ++n) setCaption(label(n), QString());
    for (int n = 1; n <= 6; ++n) texts_[n]->clear();
    for (int n = 10; n <= 12; ++n) {
        setCaption(label(n), qs(NO_RESULT));
        label(n)->setToolTip(QString());
    }
    selectSection(state_, item.code);
}

void MainForm::chooseCoefficient(const AlphaItem& item)
{
    chooseAlpha(state_, item.value);
}

void MainForm::jxdm_Click() { chooseSection(itemNamed(SECTION_ITEMS, "jxdm")); }
void MainForm::txdm_Click() { chooseSection(itemNamed(SECTION_ITEMS, "txdm")); }
void MainForm::sjxdm_Click() { chooseSection(itemNamed(SECTION_ITEMS, "sjxdm")); }
void MainForm::puxdm_Click() { chooseSection(itemNamed(SECTION_ITEMS, "puxdm")); }
void MainForm::uxdm_Click() { chooseSection(itemNamed(SECTION_ITEMS, "uxdm")); }

void MainForm::dnxs1_Click() { chooseCoefficient(itemNamed(ALPHA_ITEMS, "dnxs1")); }
void MainForm::DNXS3_Click() { chooseCoefficient(itemNamed(ALPHA_ITEMS, "DNXS3")); }
void MainForm::dnxs2_Click() { chooseCoefficient(itemNamed(ALPHA_ITEMS, "dnxs2")); }

void MainForm::help_Click()
{
    image_->clear();
    setCaption(label(14), QString());
    setCaption(label(15), QString());
    setCaption(label(16), qs(HELP_HEADING));
    int n = 17;
    for (std::string_view line : HELP_LINES) setCaption(label(n++), qs(line));
}

void MainForm::Command1_Click()
{
    std::array<std::string, 6> inputs;
    std::array<std::string_view, 6> views;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        inputs[k] = texts_[k + 1]->text().toStdString();
        views[k] = inputs[k];
    }
    if (const ErrorKind unreadable = unreadableInput(state_, views); unreadable != ErrorKind::None) {
        report(unreadable);
        return;
    }
    const DepthTexts result = computeDepths(state_, views);
    if (!result.ok()) {
        report(result.error);
        return;
    }
    setCaption(label(10), QString::fromStdString(result.hk));
    setCaption(label(11), QString::fromStdString(result.ik));
    setCaption(label(12), QString::fromStdString(result.h0));
    const ResultTips tips = resultTips(state_);
    label(10)->setToolTip(tips.criticalDepth);
    label(11)->setToolTip(tips.criticalSlope);
    label(12)->setToolTip(tips.normalDepth);
}

void MainForm::Command2_Click()
{
    close();
}

}  // namespace velmora::ui
