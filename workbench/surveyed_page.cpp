#include "workbench/surveyed_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTableWidget>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>
#include <set>

#include "analysis/core/number_text.h"
#include "analysis/text/flow_text.h"
#include "render/chart.h"
#include "workbench/chart_view.h"
#include "io/failure.h"
#include "workbench/fields.h"
#include "analysis/core/input_texts.h"
#include "analysis/core/labels.h"
#include "workbench/language.h"
#include "io/points_file.h"
#include "workbench/report.h"
#include "render/surveyed_svg.h"
#include "render/svg.h"
#include "engine/text_number.h"

namespace velmora::workbench {

// Rows put in, taken out, pasted or read from a file: the whole table before
// and after, since a cell's own command cannot follow rows that move.
class RowsCommand : public QUndoCommand {
public:
    RowsCommand(SurveyedPage* page, SurveyedPage::Rows before, SurveyedPage::Rows after, const QString& what)
        : page_(page), before_(std::move(before)), after_(std::move(after))
    {
        setText(what);
    }
    void undo() override { put(before_); }
    void redo() override
    {
        // the first time the page has already made the change
        if (first_) {
            first_ = false;
            return;
        }
        put(after_);
    }

private:
    void put(const SurveyedPage::Rows& rows)
    {
        if (!page_) return;
        {
            UndoBinder::Quiet q(page_->undo());
            page_->setTableRows(rows);
        }
        page_->undo().refresh();
        // as a cell's edit: the page and those that follow it recompute
        emit page_->undo().edited(page_->table_);
    }
    QPointer<SurveyedPage> page_;
    SurveyedPage::Rows before_, after_;
    bool first_ = true;
};

namespace {

constexpr int FRESH_ROWS = 8;
constexpr int COLUMNS = 3;
constexpr int ENERGY_SAMPLES = 200;

QString qs(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

QString number(double v)
{
    return qs(fourDecimalsOrOutOfRange(v, uiLanguage()));
}

bool blankCell(const QString& text)
{
    return isBlankText(text.toStdString());
}

// The kinds that are about the points rather than the boxes: shown under the table.
bool aboutPoints(ErrorKind kind)
{
    switch (kind) {
    case ErrorKind::SurveyTooFewPoints:
    case ErrorKind::SurveyTooManyPoints:
    case ErrorKind::SurveyCoordinateMissing:
    case ErrorKind::SurveyCoordinateNotFinite:
    case ErrorKind::SurveyOverhang:
    case ErrorKind::SurveyRoughnessMissing:
    case ErrorKind::SurveyRoughnessNotPositive:
    case ErrorKind::SurveyNoLowPoint:
    case ErrorKind::PointRoughnessMissing:
    case ErrorKind::PastedRowUnreadable: return true;
    default: return false;
    }
}

// One pasted line's fields: split at tabs where it has one, else at commas;
// blanks around each trimmed, empty fields at the end dropped.
QStringList pastedFields(const QString& line)
{
    QStringList fields = line.split(line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(','));
    for (QString& f : fields) f = f.trimmed();
    while (!fields.isEmpty() && fields.back().isEmpty()) fields.removeLast();
    return fields;
}

bool finiteNumber(const QString& text)
{
    const std::optional<double> v = strictNumber(text.toStdString());
    return v && std::isfinite(*v);
}

}  // namespace

QString SurveyedPage::pageTitle()
{
    return tr("天然断面");
}

SurveyedPage::SurveyedPage(QWidget* parent) : WorkbenchPage(parent)
{
    auto* outer = new QHBoxLayout(this);
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    // the points
    auto* pointsBox = new QGroupBox(tr("测点"), left);
    auto* pointsLayout = new QVBoxLayout(pointsBox);
    table_ = new QTableWidget(FRESH_ROWS, COLUMNS, pointsBox);
    table_->setObjectName(QStringLiteral("points"));
    table_->setHorizontalHeaderLabels({tr("起点距 (%1)").arg(QStringLiteral("m")), tr("高程 (%1)").arg(QStringLiteral("m")), tr("糙率 n")});
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setToolTip(tr("测点自左向右：起点距、高程及该点至下一点的糙率 n。\n"
                          "Ctrl+V 粘贴电子表格中的行（制表符或逗号分隔）；Insert 或 Ctrl+I 插入行；Delete 或 Ctrl+D 删除行"));
    table_->installEventFilter(this);
    pointsLayout->addWidget(table_, 1);
    auto* buttons = new QGridLayout;
    const auto button = [&](const QString& name, const QString& text, const QString& tip, int row, int column,
                            auto slot) {
        auto* b = new QPushButton(text, pointsBox);
        b->setObjectName(name);
        b->setToolTip(tip);
        buttons->addWidget(b, row, column);
        connect(b, &QPushButton::clicked, this, slot);
    };
    button(QStringLiteral("insertRow"), tr("插入行"), tr("在当前行之前插入一行（Insert 或 Ctrl+I）"), 0, 0,
           [this] { insertRow(); });
    button(QStringLiteral("deleteRow"), tr("删除行"), tr("删除选中的行（Delete 或 Ctrl+D）"), 0, 1, [this] { removeRows(); });
    button(QStringLiteral("importPoints"), tr("导入 CSV…"), tr("从 CSV 文件读入测点（表头 station,elevation[,n]）"), 1, 0,
           [this] {
               const QString path = QFileDialog::getOpenFileName(this, tr("导入测点"), {},
                                                                 tr("CSV 文件 (*.csv);;所有文件 (*)"));
               if (!path.isEmpty()) importPoints(path);
           });
    button(QStringLiteral("exportPoints"), tr("导出 CSV…"), tr("把测点写入 CSV 文件"), 1, 1, [this] {
        QString path = QFileDialog::getSaveFileName(this, tr("导出测点"), tr("测点.csv"), tr("CSV 文件 (*.csv)"));
        if (path.isEmpty()) return;
        if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
        exportPoints(path);
    });
    pointsLayout->addLayout(buttons);
    pointsProblem_ = messageLine(pointsBox, QStringLiteral("pointsProblem"));
    pointsLayout->addWidget(pointsProblem_);
    leftLayout->addWidget(pointsBox, 1);

    // the flow
    auto* flowBox = new QGroupBox(tr("水流与断面"), left);
    auto* grid = new QGridLayout(flowBox);
    int row = 0;
    const auto field = [&](QLineEdit*& box, const QString& name, const QString& caption, const QString& tip,
                           const QString& placeholder = {}) {
        box = new QLineEdit(flowBox);
        box->setObjectName(name);
        box->setToolTip(tip);
        box->setPlaceholderText(placeholder);
        auto* caption_ = new QLabel(caption, flowBox);
        caption_->setBuddy(box);
        auto* problem = messageLine(flowBox, name + QStringLiteral("Problem"));
        problems_[box] = problem;
        captions_[box] = caption_;
        grid->addWidget(caption_, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(problem, row + 1, 0, 1, 2);
        row += 2;
        undo().bind(box, name);
    };
    field(Q_, QStringLiteral("Q"), tr("流量 Q (%1)").arg(QStringLiteral("m³/s")), tr("流量"));
    field(i_, QStringLiteral("i"), tr("底坡 i"), tr("河床纵坡；空白或不大于零时不求正常水深"));
    field(n_, QStringLiteral("n"), tr("糙率 n（n 列空白处）"), tr("测点表中 n 列空白的测点取此糙率"));
    field(bankLeft_, QStringLiteral("bankLeft"), tr("左滩槽分界 (%1)").arg(QStringLiteral("m")), tr("左岸滩槽分界点的起点距，可空白"),
          tr("可选"));
    field(bankRight_, QStringLiteral("bankRight"), tr("右滩槽分界 (%1)").arg(QStringLiteral("m")), tr("右岸滩槽分界点的起点距，可空白"),
          tr("可选"));
    field(g_, QStringLiteral("g"), tr("重力加速度 g (%1)").arg(QStringLiteral("m/s²")), tr("重力加速度；空白取 9.8 m/s²（英制 32.174 ft/s²）"),
          QStringLiteral("9.8"));
    field(alpha_, QStringLiteral("alpha"), tr("动能修正系数 α"), tr("全断面的动能修正系数；空白取 1.05"),
          QStringLiteral("1.05"));
    alphaFromParts_ = new QCheckBox(tr("复式断面的 α 由各分区求得"), flowBox);
    alphaFromParts_->setObjectName(QStringLiteral("alphaFromParts"));
    alphaFromParts_->setChecked(true);
    alphaFromParts_->setToolTip(tr("断面被滩槽分界点或糙率分为几个分区时，α 由各分区的流量模数求得，否则取上面的 α"));
    grid->addWidget(alphaFromParts_, row++, 0, 1, 2);
    units_ = new QComboBox(flowBox);
    units_->setObjectName(QStringLiteral("units"));
    units_->addItems(unitNames());
    units_->setToolTip(tr("单位制：米、立方米每秒，或英尺、立方英尺每秒"));
    auto* unitsLabel = new QLabel(tr("单位(&U)"), flowBox);
    unitsLabel->setBuddy(units_);
    grid->addWidget(unitsLabel, row, 0);
    grid->addWidget(units_, row++, 1);
    leftLayout->addWidget(flowBox);

    // results and drawings
    auto* right = new QWidget(this);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* resultsBox = new QGroupBox(tr("结果"), right);
    auto* resultsGrid = new QGridLayout(resultsBox);
    values_ = addResultRows(resultsGrid,
                            {{"hk", tr("临界水深 hk")}, {"ik", tr("临界底坡 ik")}, {"h0", tr("正常水深 h0")},
                             {"slope", tr("底坡类型")}, {"V0", tr("正常水深处流速 V")}, {"Fr0", tr("正常水深处弗劳德数 Fr")},
                             {"E0", tr("正常水深处断面比能 E")}, {"regime", tr("正常水深处流态")}},
                            4, 110);
    depths_ = new QTableWidget(0, 5, resultsBox);
    depths_->setObjectName(QStringLiteral("depths"));
    depths_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    depths_->verticalHeader()->hide();
    depths_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    depths_->setToolTip(tr("全部临界水深（断面比能的极小点）与全部正常水深"));
    depths_->setMaximumHeight(130);
    resultsGrid->addWidget(depths_, 4, 0, 1, 4);
    notices_ = new QLabel(resultsBox);
    notices_->setObjectName(QStringLiteral("notices"));
    notices_->setWordWrap(true);
    notices_->hide();
    resultsGrid->addWidget(notices_, 5, 0, 1, 4);
    message_ = messageLine(resultsBox, QStringLiteral("message"));
    resultsGrid->addWidget(message_, 6, 0, 1, 4);
    stale_ = messageLine(right, QStringLiteral("stale"));
    rightLayout->addWidget(stale_);
    rightLayout->addWidget(resultsBox);
    resultsBox_ = resultsBox;

    auto* drawings = new QSplitter(Qt::Horizontal, right);
    sectionView_ = new ChartView(drawings);
    sectionView_->setObjectName(QStringLiteral("sectionView"));
    energyView_ = new ChartView(drawings);
    energyView_->setObjectName(QStringLiteral("energyView"));
    drawings->addWidget(sectionView_);
    drawings->addWidget(energyView_);
    drawings->setStretchFactor(0, 3);
    drawings->setStretchFactor(1, 2);
    rightLayout->addWidget(drawings, 1);

    outer->addWidget(left);
    outer->addWidget(right, 1);
    left->setMaximumWidth(400);

    undo().bind(table_, QStringLiteral("points"));
    undo().bind(alphaFromParts_, QStringLiteral("alphaFromParts"));
    undo().bind(units_, QStringLiteral("units"));
    connect(&undo(), &UndoBinder::edited, this, [this] { recompute(); });
    setTableRows({});
}

QString SurveyedPage::lengthUnit() const
{
    return units_->currentIndex() == 1 ? QStringLiteral("ft") : QStringLiteral("m");
}

SurveyedPage::Rows SurveyedPage::tableRows() const
{
    Rows rows;
    for (int r = 0; r < table_->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < COLUMNS; ++c) {
            const QTableWidgetItem* item = table_->item(r, c);
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    return rows;
}

void SurveyedPage::setTableRows(const Rows& rows)
{
    const QSignalBlocker block(table_);
    table_->clearContents();
    table_->setRowCount(std::max(static_cast<int>(rows.size()), rows.isEmpty() ? FRESH_ROWS : 0));
    for (int r = 0; r < table_->rowCount(); ++r)
        for (int c = 0; c < COLUMNS; ++c)
            table_->setItem(r, c, new QTableWidgetItem(r < rows.size() && c < rows[r].size() ? rows[r][c] : QString()));
}

void SurveyedPage::changeRows(const Rows& rows, const QString& what)
{
    const Rows before = tableRows();
    {
        UndoBinder::Quiet q(undo());
        setTableRows(rows);
    }
    undo().refresh();
    if (undo().stack()) undo().stack()->push(new RowsCommand(this, before, tableRows(), what));
    emit undo().edited(table_);
}

void SurveyedPage::insertRow()
{
    Rows rows = tableRows();
    const int at = table_->currentRow() < 0 ? static_cast<int>(rows.size()) : table_->currentRow();
    rows.insert(at, QStringList{QString(), QString(), QString()});
    changeRows(rows, tr("插入行"));
    table_->setCurrentCell(at, 0);
}

void SurveyedPage::removeRows()
{
    std::set<int> chosen;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes()) chosen.insert(index.row());
    if (chosen.empty() && table_->currentRow() >= 0) chosen.insert(table_->currentRow());
    if (chosen.empty()) return;
    Rows rows = tableRows();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (*it < rows.size()) rows.removeAt(*it);
    const int at = std::min(*chosen.begin(), static_cast<int>(rows.size()) - 1);
    changeRows(rows, tr("删除行"));
    if (at >= 0) table_->setCurrentCell(at, 0);
}

bool SurveyedPage::pasteRows(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    Rows pasted;
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QStringList fields = pastedFields(line);
        if (fields.isEmpty()) continue;
        const bool numbers = (fields.size() == 2 || fields.size() == 3) && finiteNumber(fields[0]) &&
                             finiteNumber(fields[1]) &&
                             (fields.size() == 2 || fields[2].isEmpty() || strictNumber(fields[2].toStdString()));
        if (!numbers) {
            // a first line of names only is the spreadsheet's header
            const bool header = pasted.isEmpty() && std::none_of(fields.begin(), fields.end(), [](const QString& f) {
                                    return strictNumber(f.toStdString()).has_value();
                                }) && k + 1 < lines.size();
            bool later = false;
            for (int j = k + 1; j < lines.size() && !later; ++j) later = !pastedFields(lines[j]).isEmpty();
            if (header && later) continue;
            showProblem(errorMessage(ErrorKind::PastedRowUnreadable, QString::number(k + 1)));
            emit statusMessage(pointsProblem_->text());
            return false;
        }
        pasted << QStringList{fields[0], fields[1], fields.size() == 3 ? fields[2] : QString()};
    }
    if (pasted.isEmpty()) {
        showProblem(errorMessage(ErrorKind::PastedRowUnreadable, QStringLiteral("1")));
        emit statusMessage(pointsProblem_->text());
        return false;
    }
    Rows rows = tableRows();
    // into the current row and below; where the table is still empty, from the top
    bool empty = true;
    for (const QStringList& r : rows)
        for (const QString& c : r) empty = empty && blankCell(c);
    int at = empty || table_->currentRow() < 0 ? 0 : table_->currentRow();
    for (const QStringList& p : pasted) {
        if (at < rows.size()) rows[at] = p;
        else rows << p;
        ++at;
    }
    changeRows(rows, tr("粘贴测点"));
    emit statusMessage(tr("已粘贴 %1 个测点").arg(pasted.size()));
    return true;
}

bool SurveyedPage::importPoints(const QString& path)
{
    io::PointsFile file;
    try {
        file = io::readPointsFile(path.toStdString());
    } catch (const io::Failure& f) {
        showProblem(QString::fromStdString(f.message(uiLanguage())));
        emit statusMessage(pointsProblem_->text());
        return false;
    }
    Rows rows;
    for (const SurveyPoint& p : file.points) {
        // the shortest texts that read back to the file's numbers
        const std::string text = io::pointsText({p}, true);
        const QString line = QString::fromStdString(text.substr(text.find('\n') + 1)).trimmed();
        QStringList cells = line.split(QLatin1Char(','));
        while (cells.size() < COLUMNS) cells << QString();
        rows << cells;
    }
    changeRows(rows, tr("导入测点"));
    emit statusMessage(tr("已从 %1 读入 %2 个测点").arg(QFileInfo(path).fileName()).arg(file.points.size()));
    return true;
}

bool SurveyedPage::exportPoints(const QString& path)
{
    const TablePoints points = tablePoints(pointRowsOf());
    if (points.error != ErrorKind::None) {
        showProblem(errorMessage(points.error, QString::fromStdString(points.detail)));
        emit statusMessage(pointsProblem_->text());
        return false;
    }
    const std::string text = io::pointsText(points.file.points, points.anyN);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !f.commit()) {
        emit statusMessage(errorMessage(ErrorKind::OutputUnwritable, path));
        showProblem(errorMessage(ErrorKind::OutputUnwritable, path));
        return false;
    }
    emit statusMessage(tr("测点已写入 %1").arg(QFileInfo(path).fileName()));
    return true;
}

bool SurveyedPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        if (key->matches(QKeySequence::Paste)) {
            pasteRows(QApplication::clipboard()->text());
            return true;
        }
        if (key->key() == Qt::Key_Insert || (ctrl && key->key() == Qt::Key_I)) {
            insertRow();
            return true;
        }
        if ((key->key() == Qt::Key_Delete && !ctrl) || (ctrl && key->key() == Qt::Key_D)) {
            removeRows();
            return true;
        }
    }
    return WorkbenchPage::eventFilter(watched, event);
}

std::vector<PointRow> SurveyedPage::pointRowsOf() const
{
    std::vector<PointRow> out;
    for (const QStringList& r : tableRows()) out.push_back({r[0].toStdString(), r[1].toStdString(), r[2].toStdString()});
    return out;
}

void SurveyedPage::showProblem(const QString& text)
{
    pointsProblem_->setText(text);
    pointsProblem_->setVisible(!text.isEmpty());
}

void SurveyedPage::recompute()
{
    const QString len = lengthUnit();
    table_->setHorizontalHeaderLabels({tr("起点距 (%1)").arg(len), tr("高程 (%1)").arg(len), tr("糙率 n")});
    const bool us = units_->currentIndex() == 1;
    captions_[Q_]->setText(tr("流量 Q (%1)").arg(us ? QStringLiteral("ft³/s") : QStringLiteral("m³/s")));
    captions_[bankLeft_]->setText(tr("左滩槽分界 (%1)").arg(len));
    captions_[bankRight_]->setText(tr("右滩槽分界 (%1)").arg(len));
    captions_[g_]->setText(tr("重力加速度 g (%1)").arg(us ? QStringLiteral("ft/s²") : QStringLiteral("m/s²")));
    g_->setPlaceholderText(us ? QStringLiteral("32.174") : QStringLiteral("9.8"));
    bool bad = false;
    const auto check = [&](QLineEdit* box, ErrorKind kind, const QString& name) {
        if (!checkedNumber(box, kind, name, problems_[box]) && !fieldBlank(box)) bad = true;
    };
    check(Q_, ErrorKind::UnreadableDischarge, tr("流量 Q"));
    check(i_, ErrorKind::UnreadableSlope, tr("底坡 i"));
    check(n_, ErrorKind::UnreadableRoughness, tr("糙率 n"));
    check(bankLeft_, ErrorKind::FieldNotNumber, tr("左滩槽分界"));
    check(bankRight_, ErrorKind::FieldNotNumber, tr("右滩槽分界"));
    check(g_, ErrorKind::FieldNotNumber, tr("重力加速度 g"));
    check(alpha_, ErrorKind::FieldNotNumber, tr("动能修正系数 α"));
    noteUnusualRoughness(n_, problems_[n_]);
    // until the inputs give results again, those shown are greyed as the last good input's
    showStale(resultsBox_, results_.has_value(), stale_);
    if (bad) {
        emit statusMessage(tr("输入有误：请改正标红的输入框；结果仍为上次的计算结果"));
        return;
    }
    if (!inUse()) {
        showProblem({});
        message_->hide();
        return;
    }
    const SurveyedRead read = readSurveyed(collect());
    if (read.error != ErrorKind::None) {
        const QString text = errorMessage(read.error, QString::fromStdString(read.detail));
        if (aboutPoints(read.error)) {
            showProblem(text);
            message_->hide();
        } else {
            showProblem({});
            message_->setText(text);
            message_->show();
        }
        emit statusMessage(text);
        return;
    }
    showProblem({});
    Results r;
    r.input = *read.value;
    r.section = r.input.section();
    if (!r.input.hasQ) {
        // the ground alone: the section is drawn as the points are typed
        results_.reset();
        showStale(resultsBox_, false, stale_);
        message_->setText(tr("给出流量 Q 后求临界水深与正常水深。"));
        message_->show();
        showResults();
        const std::shared_ptr<const SurveyedSection> ground = r.section;
        const Language lang = uiLanguage();
        sectionView_->setSizedSvg(
            [ground, lang](QSize size) -> ChartView::Drawn {
                try {
                    return {QString::fromStdString(surveyedSvg(*ground, {}, lang, {size.width(), size.height()})), {}};
                } catch (const DrawingNotFinite&) {
                    return {};
                }
            },
            QSize(800, 480));
        energyView_->clear();
        return;
    }
    r.solution = solveSection(*r.section, r.input.c);
    if (!r.solution.ok()) {
        message_->setText(errorMessage(r.solution.error));
        message_->show();
        emit statusMessage(message_->text());
        return;
    }
    const SectionCase& c = r.input.c;
    const CaseFlow flow = sectionFlow(*r.section, c, r.solution);
    r.slope = flow.slope;
    r.normal = flow.normal;
    r.normalRegime = flow.normalRegime;
    r.critical = flow.critical;
    for (const std::string& n : wallNotices(*r.section, r.solution, uiLanguage())) r.notices << QString::fromStdString(n);
    message_->hide();
    results_ = std::move(r);
    showStale(resultsBox_, false, stale_);
    showResults();
    drawSection();
    drawEnergy();
    emit statusMessage(tr("已计算"));
}

void SurveyedPage::showResults()
{
    if (!results_) {
        for (QLabel* v : values_) v->clear();
        depths_->setRowCount(0);
        notices_->hide();
        return;
    }
    const Results& r = *results_;
    const SectionSolution& s = r.solution;
    const Units& u = r.section->units();
    const QString len = qs(u.length), vel = qs(u.velocity);
    const Language lang = uiLanguage();
    const QString none = QStringLiteral("—");
    values_[QStringLiteral("hk")]->setText(number(s.hk()) + QLatin1Char(' ') + len);
    values_[QStringLiteral("ik")]->setText(quantity(Quantity::Slope, s.ik));
    values_[QStringLiteral("h0")]->setText(s.hasNormal() ? number(s.h0()) + QLatin1Char(' ') + len
                                                         : qs(label(Label::SurveyNoNormal, lang)));
    values_[QStringLiteral("V0")]->setText(s.hasNormal() ? number(r.normal.V) + QLatin1Char(' ') + vel : none);
    values_[QStringLiteral("Fr0")]->setText(s.hasNormal() ? number(r.normal.Fr) : none);
    values_[QStringLiteral("E0")]->setText(s.hasNormal() ? number(r.normal.E) + QLatin1Char(' ') + len : none);
    values_[QStringLiteral("slope")]->setText(qs(regimeName(r.slope, lang)));
    values_[QStringLiteral("regime")]->setText(s.hasNormal() ? qs(regimeName(r.normalRegime, lang)) : none);

    depths_->setHorizontalHeaderLabels({tr("水深"), tr("水深 (%1)").arg(len), tr("水位 (%1)").arg(len),
                                        tr("断面比能 E (%1)").arg(len), tr("临界底坡 ik")});
    depths_->setRowCount(static_cast<int>(s.criticals.size() + s.normals.size()));
    const double datum = r.section->datum();
    int row = 0;
    const auto put = [&](const QStringList& cells) {
        for (int c = 0; c < cells.size(); ++c) depths_->setItem(row, c, new QTableWidgetItem(cells[c]));
        ++row;
    };
    for (std::size_t k = 0; k < s.criticals.size(); ++k) {
        const EnergyMinimum& m = s.criticals[k];
        const QString name = k == s.critical ? tr("临界水深 hk（比能最小）") : tr("临界水深 hk%1").arg(k + 1);
        put({name, number(m.depth), number(datum + m.depth), number(m.E), quantity(Quantity::Slope, s.slopes[k])});
    }
    for (std::size_t k = 0; k < s.normals.size(); ++k)
        put({s.normals.size() > 1 ? tr("正常水深 h0%1").arg(k + 1) : tr("正常水深 h0"), number(s.normals[k]),
             number(datum + s.normals[k]), number(specificEnergy(*r.section, s.normals[k], r.input.c.Q, r.input.c.g,
                                                                 r.input.c.alpha)),
             none});
    notices_->setText(r.notices.join(QLatin1Char('\n')));
    notices_->setVisible(!r.notices.isEmpty());
}

namespace {

SurveyedLevels levelsOf(const SectionSolution& s, const SectionCase& c)
{
    SurveyedLevels l;
    for (const EnergyMinimum& m : s.criticals) l.criticals.push_back(m.depth);
    l.critical = s.critical;
    l.normals = s.normals;
    l.Q = c.Q;
    l.i = c.i;
    return l;
}

// The curve E(h) with its minima, from the lowest depth worth showing to
// well above the highest level found.
Chart energyChart(const SurveyedPage::Results& r, const QString& title, const QString& xTitle, const QString& yTitle,
                  const QString& curveName)
{
    const SectionSolution& s = r.solution;
    const SectionCase& c = r.input.c;
    const Units& u = r.section->units();
    Chart chart;
    chart.title = title.toStdString();
    chart.xTitle = axisTitle(xTitle.toStdString(), u.length);
    chart.yTitle = axisTitle(yTitle.toStdString(), u.length);
    const double top = highestDepth(s) * 1.8;
    const double bottom = s.criticals.front().depth * 0.3;
    ChartSeries curve;
    curve.name = curveName.toStdString();
    for (int k = 0; k <= ENERGY_SAMPLES; ++k) {
        const double h = bottom + (top - bottom) * k / ENERGY_SAMPLES;
        const double E = specificEnergy(*r.section, h, c.Q, c.g, c.alpha);
        if (std::isfinite(E)) curve.points.push_back({E, h});
    }
    chart.series.push_back(curve);
    ChartSeries minima;
    minima.line = false;
    minima.markers = true;
    minima.colour = "#c0392b";
    double emax = 0;
    for (std::size_t k = 0; k < s.criticals.size(); ++k) {
        minima.points.push_back({s.criticals[k].E, s.criticals[k].depth});
        minima.labels.push_back(k == s.critical || s.criticals.size() == 1 ? "hk" : "hk" + std::to_string(k + 1));
        emax = std::max(emax, s.criticals[k].E);
    }
    chart.series.push_back(minima);
    // the normal depths too, as the 断面计算 page marks them
    ChartSeries normals;
    normals.line = false;
    normals.markers = true;
    normals.colour = "#1f5fa8";
    for (std::size_t k = 0; k < s.normals.size(); ++k) {
        const double E = specificEnergy(*r.section, s.normals[k], c.Q, c.g, c.alpha);
        if (!std::isfinite(E)) continue;
        normals.points.push_back({E, s.normals[k]});
        normals.labels.push_back(s.normals.size() == 1 || s.normals[k] == s.h0() ? "h0" : "h0" + std::to_string(k + 1));
    }
    if (!normals.points.empty()) chart.series.push_back(normals);
    ChartWindow w = chartWindow(chart);
    w.xmin = 0;
    w.xmax = std::min(w.xmax, std::max(emax, top) * 1.6);
    w.ymin = 0;
    chart.window = w;
    return chart;
}

}  // namespace

void SurveyedPage::drawSection()
{
    const Results& r = *results_;
    const std::shared_ptr<const SurveyedSection> section = r.section;
    const SurveyedLevels levels = levelsOf(r.solution, r.input.c);
    const Language lang = uiLanguage();
    sectionView_->setSizedSvg(
        [section, levels, lang](QSize size) -> ChartView::Drawn {
            try {
                return {QString::fromStdString(surveyedSvg(*section, levels, lang, {size.width(), size.height()})), {}};
            } catch (const DrawingNotFinite&) {
                return {};
            }
        },
        QSize(800, 480));
}

Chart SurveyedPage::energyCurve(const Results& r) const
{
    return energyChart(r, tr("断面比能曲线"), tr("断面比能 E"), tr("水深 h"), tr("E(h)"));
}

void SurveyedPage::drawEnergy()
{
    const Chart chart = energyCurve(*results_);
    if (chart.series[0].points.size() < 2) {
        energyView_->clear();
        return;
    }
    energyView_->setChart(chart);
}

QStringList SurveyedPage::unitNames()
{
    return {tr("国际单位 (SI)"), tr("英制单位 (US)")};
}

StudyProblem SurveyedPage::checkInputs(const nlohmann::json& in)
{
    return checkSurveyed(in);
}

void SurveyedPage::load(const nlohmann::json& in)
{
    const SurveyedInputs s = surveyedFromJson(in);
    Rows rows;
    for (const PointRow& p : s.points)
        rows << QStringList{QString::fromStdString(p[0]), QString::fromStdString(p[1]), QString::fromStdString(p[2])};
    setTableRows(rows);
    for (auto [box, text] : {std::pair{Q_, &s.Q}, {i_, &s.i}, {n_, &s.n}, {bankLeft_, &s.bankLeft},
                             {bankRight_, &s.bankRight}, {g_, &s.g}, {alpha_, &s.alpha}})
        box->setText(QString::fromStdString(*text));
    alphaFromParts_->setChecked(s.alphaFromParts);
    units_->setCurrentIndex(s.units == "us" ? 1 : 0);
    results_.reset();
    showResults();
    showProblem({});
    message_->hide();
    sectionView_->clear();
    energyView_->clear();
    recompute();
}

SurveyedInputs SurveyedPage::collect() const
{
    SurveyedInputs s;
    s.points = pointRowsOf();
    for (auto [box, text] : {std::pair{Q_, &s.Q}, {i_, &s.i}, {n_, &s.n}, {bankLeft_, &s.bankLeft},
                             {bankRight_, &s.bankRight}, {g_, &s.g}, {alpha_, &s.alpha}})
        *text = box->text().toStdString();
    s.alphaFromParts = alphaFromParts_->isChecked();
    s.units = units_->currentIndex() == 1 ? "us" : "si";
    return s;
}

nlohmann::json SurveyedPage::save() const
{
    return surveyedToJson(collect());
}

bool SurveyedPage::inUse() const
{
    for (const QStringList& r : tableRows())
        for (const QString& c : r)
            if (!blankCell(c)) return true;
    return !fieldBlank(Q_);
}

void SurveyedPage::writeReport(ReportBuilder& report) const
{
    const Language lang = report.language();
    // the inputs as the study keeps them; the results are the library's
    const SurveyedInputs in = collect();
    const bool us = in.units == "us";
    const Units& u = us ? US_UNITS : SI_UNITS;
    const QString len = qs(u.length), vel = qs(u.velocity);
    const auto typed = [](const std::string& v) { return QString::fromStdString(v).trimmed(); };
    const auto withUnit = [&](const std::string& v, const QString& unit) {
        return typed(v).isEmpty() ? QStringLiteral("—") : typed(v) + QLatin1Char(' ') + unit;
    };
    report.heading(tr("天然断面"));
    report.basis(tr("Chow V T. Open-Channel Hydraulics. McGraw-Hill, 1959：复式断面的流量模数与动能修正系数"));
    report.assumption(tr("天然断面按实测测点连成折线，主槽与滩地分别按各自糙率计算流量模数后相加。"));

    report.subheading(tr("输入"));
    QList<QPair<QString, QString>> inputs{
        {tr("流量 Q"), withUnit(in.Q, qs(u.dischargeSet))},
        {tr("底坡 i"), typed(in.i).isEmpty() ? QStringLiteral("—") : typed(in.i)},
        {tr("糙率 n（n 列空白处）"), typed(in.n).isEmpty() ? QStringLiteral("—") : typed(in.n)},
        {tr("左滩槽分界"), withUnit(in.bankLeft, len)},
        {tr("右滩槽分界"), withUnit(in.bankRight, len)},
        {tr("重力加速度 g"), isBlankText(in.g) ? typedQuantity(Quantity::Length, u.gravity, u.gravityUnit)
                                               : withUnit(in.g, unitText(u.gravityUnit))},
        {tr("动能修正系数 α"), isBlankText(in.alpha) ? typedQuantity(Quantity::Ratio, SURVEYED_DEFAULT_ALPHA) : typed(in.alpha)},
        {tr("复式断面的 α 由各分区求得"), in.alphaFromParts ? tr("是") : tr("否")},
        {tr("单位"), unitNames()[us ? 1 : 0]}};
    report.keyValues(inputs);
    QList<QStringList> points;
    int k = 0;
    for (const PointRow& r : in.points) {
        ++k;
        if (isBlankText(r[0]) && isBlankText(r[1]) && isBlankText(r[2])) continue;
        points << QStringList{QString::number(k), typed(r[0]), typed(r[1]), typed(r[2])};
    }
    report.table({tr("行"), tr("起点距 (%1)").arg(len), tr("高程 (%1)").arg(len), tr("糙率 n")}, points);

    report.subheading(tr("计算方法"));
    report.paragraph(tr("断面由实测点自左向右连成，水面以下全部过水（包括岸后洼地），水位高出两端点时按竖直边墙延伸。"
                        "断面在糙率变化处和滩槽分界点处以竖线分为若干分区，分界竖线不计入湿周；各分区的流量模数 "
                        "K = A·R^(2/3)/n（英制为 1.486·A·R^(2/3)/n），全断面 K 为各分区之和。"));
    report.paragraph(tr("临界水深是断面比能 E(h) = h + αQ²/(2gA²) 的极小点；复式断面的 α 由各分区求得时随水深变化，"
                        "E(h) 可有几个极小点，每个都是临界水深，比能最小者作为断面的临界水深 hk，临界底坡 ik = Q²/K(hk)²。"
                        "正常水深满足 Q = K(h)·i^(1/2)，列出全部的根，取最低者描述水流。"));

    report.subheading(tr("结果"));
    if (!results_) {
        report.paragraph(message_->isVisible() && !message_->text().isEmpty() ? message_->text()
                                                                             : tr("输入不完整，没有计算结果。"));
        return;
    }
    const Results& r = *results_;
    const SectionSolution& s = r.solution;
    const QString none = QStringLiteral("—");
    const double datum = r.section->datum();
    QList<QPair<QString, QString>> summary{
        {tr("测点数"), QString::number(r.section->points().size())},
        {tr("最低点高程"), typedQuantity(Quantity::Length, datum, u.length)},
        {tr("分区数"), QString::number(r.section->parts().size())},
        {tr("临界水深 hk"), number(s.hk()) + QLatin1Char(' ') + len},
        {tr("临界底坡 ik"), quantity(Quantity::Slope, s.ik)},
        {tr("正常水深 h0"), s.hasNormal() ? number(s.h0()) + QLatin1Char(' ') + len : qs(label(Label::SurveyNoNormal, lang))},
        {tr("底坡类型"), qs(regimeName(r.slope, lang))}};
    report.keyValues(summary);
    QList<QStringList> depths;
    for (std::size_t k2 = 0; k2 < s.criticals.size(); ++k2) {
        const EnergyMinimum& m = s.criticals[k2];
        depths << QStringList{k2 == s.critical ? tr("临界水深 hk（比能最小）") : tr("临界水深 hk%1").arg(k2 + 1),
                              number(m.depth), number(datum + m.depth), number(m.E), quantity(Quantity::Slope, s.slopes[k2])};
    }
    for (std::size_t k2 = 0; k2 < s.normals.size(); ++k2)
        depths << QStringList{s.normals.size() > 1 ? tr("正常水深 h0%1").arg(k2 + 1) : tr("正常水深 h0"),
                              number(s.normals[k2]), number(datum + s.normals[k2]),
                              number(specificEnergy(*r.section, s.normals[k2], r.input.c.Q, r.input.c.g, r.input.c.alpha)),
                              none};
    report.table({tr("水深"), tr("水深 (%1)").arg(len), tr("水位 (%1)").arg(len), tr("断面比能 E (%1)").arg(len),
                  tr("临界底坡 ik")},
                 depths);
    QList<QStringList> flow;
    if (s.hasNormal())
        flow << QStringList{tr("正常水深 h0"), number(r.normal.V), number(r.normal.Fr), number(r.normal.E),
                            qs(regimeName(r.normalRegime, lang))};
    flow << QStringList{tr("临界水深 hk"), number(r.critical.V), number(r.critical.Fr), number(r.critical.E),
                        qs(regimeName(FlowRegime::Critical, lang))};
    report.table({tr("水深"), tr("流速 V (%1)").arg(vel), tr("弗劳德数 Fr"), tr("断面比能 E (%1)").arg(len), tr("流态")},
                 flow);
    // the notices in the report's language
    for (const std::string& n : wallNotices(*r.section, s, lang)) report.paragraph(QString::fromStdString(n));
    try {
        report.drawing(QString::fromStdString(surveyedSvg(*r.section, levelsOf(s, r.input.c), lang)),
                       tr("实测断面，临界水位与正常水位"));
    } catch (const DrawingNotFinite&) {
    }
    // the whole curve, as the results give it, whatever part of it the page's view shows
    const Chart energy = energyCurve(r);
    if (energy.series[0].points.size() >= 2) {
        try {
            report.drawing(QString::fromStdString(chartSvg(energy, ChartView::REPORT_WIDTH, ChartView::REPORT_HEIGHT)),
                           tr("断面比能曲线 E(h)，极小点为临界水深"));
        } catch (const DrawingNotFinite&) {
        }
    }
}

}  // namespace velmora::workbench
