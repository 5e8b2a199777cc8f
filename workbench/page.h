// A page of the workbench: one kind of computation with its inputs, results
// and drawings. The window lists the pages (page_registry.cpp), keeps their
// inputs in the study under key(), records their edits for undo through
// undo(), and asks each page the study uses for its section of the report.
//
// To add a page: derive from WorkbenchPage, bind every input widget with
// undo().bind(widget, "name") and recompute on UndoBinder::edited, read
// numbers with fields.h, draw with ChartView (chart_view.h), and add one
// line to page_registry.cpp.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>
#include <string>

#include <nlohmann/json.hpp>

#include "workbench/study.h"
#include "workbench/undo.h"

namespace velmora::workbench {

class ReportBuilder;

class WorkbenchPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkbenchPage(QWidget* parent = nullptr);

    // The page's key in the study's "pages": "channel", "surveyed",
    // "rating", "profile", "structures", "reach". Stable across releases.
    virtual std::string key() const = 0;
    // Its name in the side list and as the report's section heading.
    virtual QString title() const = 0;
    virtual QIcon icon() const { return {}; }

    // Whether the page's inputs in a study (an object) can be loaded: the
    // first fault, its place written "pages.<key>.<name>" (StudyReader
    // does this). Called for every page before any is loaded.
    virtual StudyProblem check(const nlohmann::json& inputs) const = 0;
    // Fills the widgets from checked inputs; absent keys take the page's
    // defaults (an empty object: a fresh page). Runs under an
    // UndoBinder::Quiet; recomputes at the end.
    virtual void load(const nlohmann::json& inputs) = 0;
    // The inputs as typed, so that saving and loading gives them back
    // exactly.
    virtual nlohmann::json save() const = 0;
    // Whether the study uses the page: it goes into the study file and the
    // report only then.
    virtual bool inUse() const = 0;
    // The page's section of the report: inputs, the method and formulas in
    // words, results and drawings. Starts with its own heading.
    virtual void writeReport(ReportBuilder& report) const = 0;
    // Whether the page writes its section from its inputs as the study keeps
    // them (checked), the widgets left alone, by writeReportFrom.
    virtual bool reportsFromInputs() const { return false; }
    virtual void writeReportFrom(ReportBuilder& report, const nlohmann::json& inputs) const
    {
        (void)inputs;
        writeReport(report);
    }
    // The same when the report is written from a study file: `pages` holds
    // every page's inputs, for a page whose inputs name another page's.
    virtual void writeReportFromStudy(ReportBuilder& report, const nlohmann::json& inputs,
                                      const nlohmann::json& pages) const
    {
        (void)pages;
        writeReportFrom(report, inputs);
    }

    UndoBinder& undo() { return binder_; }

signals:
    // A line for the window's status bar.
    void statusMessage(const QString& text);

private:
    UndoBinder binder_;
};

}  // namespace velmora::workbench
