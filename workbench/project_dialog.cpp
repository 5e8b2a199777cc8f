#include "workbench/project_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <vector>

namespace velmora::workbench {

std::optional<io::ProjectInfo> editProject(QWidget* parent, const io::ProjectInfo& project)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("projectDialog"));
    dialog.setWindowTitle(QDialog::tr("项目信息"));
    auto* layout = new QVBoxLayout(&dialog);
    io::ProjectInfo out = project;

    // each line box bound to its text in `out`, read back on OK
    std::vector<std::pair<QLineEdit*, std::string*>> lines;
    const auto line = [&](QFormLayout* form, const QString& label, std::string& field, const QString& tip = {}) {
        auto* box = new QLineEdit(QString::fromStdString(field));
        box->setToolTip(tip);
        form->addRow(label, box);
        lines.emplace_back(box, &field);
    };
    auto* cover = new QGroupBox(QDialog::tr("封面"));
    auto* coverForm = new QFormLayout(cover);
    line(coverForm, QDialog::tr("工程名称"), out.name, QDialog::tr("留空则用研究标题"));
    line(coverForm, QDialog::tr("工程编号"), out.number);
    line(coverForm, QDialog::tr("设计阶段"), out.stage);
    layout->addWidget(cover);

    auto* sign = new QGroupBox(QDialog::tr("签署（留空则在计算书中留出签字横线）"));
    auto* grid = new QGridLayout(sign);
    grid->addWidget(new QLabel(QDialog::tr("姓名")), 0, 1);
    grid->addWidget(new QLabel(QDialog::tr("日期")), 0, 2);
    int row = 1;
    for (const auto& [label, s] : {std::pair{QDialog::tr("计算"), &out.calculated}, std::pair{QDialog::tr("校核"), &out.checked},
                                   std::pair{QDialog::tr("审核"), &out.approved}}) {
        grid->addWidget(new QLabel(label), row, 0);
        auto* name = new QLineEdit(QString::fromStdString(s->name));
        auto* date = new QLineEdit(QString::fromStdString(s->date));
        date->setPlaceholderText(QStringLiteral("2026-01-31"));
        grid->addWidget(name, row, 1);
        grid->addWidget(date, row, 2);
        lines.emplace_back(name, &s->name);
        lines.emplace_back(date, &s->date);
        ++row;
    }
    layout->addWidget(sign);

    auto* text = new QGroupBox(QDialog::tr("计算目的与工程概况"));
    auto* textForm = new QFormLayout(text);
    std::vector<std::pair<QPlainTextEdit*, std::string*>> texts;
    for (const auto& [label, field] : {std::pair{QDialog::tr("计算目的"), &out.purpose}, std::pair{QDialog::tr("工程概况"), &out.overview}}) {
        auto* box = new QPlainTextEdit(QString::fromStdString(*field));
        box->setFixedHeight(70);
        textForm->addRow(label, box);
        texts.emplace_back(box, field);
    }
    line(textForm, QDialog::tr("基础资料来源"), out.dataSource);
    layout->addWidget(text);

    auto* criteria = new QGroupBox(QDialog::tr("复核标准（留空则不复核）"));
    auto* criteriaForm = new QFormLayout(criteria);
    line(criteriaForm, QDialog::tr("超高 (m)"), out.freeboard, QDialog::tr("水面以上至岸顶的最小超高"));
    line(criteriaForm, QDialog::tr("渠深 (m)"), out.bankDepth, QDialog::tr("断面计算的渠底至岸顶深度"));
    line(criteriaForm, QDialog::tr("不冲流速 (m/s)"), out.maxVelocity, QDialog::tr("流速不得大于此值"));
    line(criteriaForm, QDialog::tr("不淤流速 (m/s)"), out.minVelocity, QDialog::tr("流速不得小于此值"));
    layout->addWidget(criteria);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    for (const auto& [box, field] : lines) *field = box->text().toStdString();
    for (const auto& [box, field] : texts) *field = box->toPlainText().toStdString();
    return out;
}

}  // namespace velmora::workbench
