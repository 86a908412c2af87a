#pragma once

#include "model/report_issue.h"
#include "widgets/state/base_state.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>

#include <optional>

class QLabel;
class QProgressBar;
class QVBoxLayout;

namespace zentavo {

class InputField;
class MarkdownFormFieldNew;
class PlainLabel;
class ProgressButton;
class ZtIconButton;
struct ReportIssueServices;

// The form in which a family reports a bug, suggests an improvement or requests a feature:
// a title, a markdown description, pictures and videos, and for a bug the platforms it shows
// on. Submit uploads the attachments one after the other, each under a folder of its own in
// the storage's drop folder for reports, and then files the report; the dialog closes with
// true only once the report is stored. Any failure brings the form back with its values.
class ReportIssueDialog : public BaseState {
    Q_OBJECT

public:
    static const QStringList& platformNames();
    static const QStringList& imageExtensions();
    static constexpr int thumbSize = 56;
    // Pictures are decoded at twice the box, for sharp thumbnails on dense screens.
    static constexpr int decodeWidth = 112;

    ReportIssueDialog(const ReportIssueServices& services, IssueType type, QWidget* parent = nullptr);
    ~ReportIssueDialog() override;

    // "512 B", "1.5 KB", "1.0 MB", "2.0 GB".
    static QString formatFileSize(qint64 bytes);
    // (uploaded + current) / total within 0..1; none without attachments.
    static std::optional<double> overallFraction(int uploaded, double current, int total);

    QString dialogTitle() const;
    const ReportIssue& report() const { return report_; }
    QStringList attachmentKeys() const;
    bool saving() const { return saving_; }
    std::optional<QString> errorText() const { return error_; }
    std::optional<double> fraction() const { return overallFraction(uploaded_, current_, total_); }

    // The pickers: one file, added under "Image #n" or "Video #n" (n = attachments held + 1)
    // unless that key is held.
    QCoro::Task<void> attachImage();
    QCoro::Task<void> attachVideo();

Q_SIGNALS:
    // The report was stored; the dialog closes with true.
    void saved();

protected:
    QCoro::Task<void> postInit() override;
    void build() override;

private:
    QCoro::Task<void> attach(QStringList extensions, QString prefix);
    QCoro::Task<void> onSave();
    void failSaving();
    void removeAttachment(const QString& key);
    QWidget* attachmentRow(const QString& key, const QString& path, QWidget* parent);
    QWidget* attachmentThumb(const QString& key, const QString& path, QWidget* parent);
    QString attachmentSize(const QString& key, const QString& path);
    QWidget* makeForm();
    QWidget* makeProgressPage();

    const ReportIssueServices& s_;
    const IssueType type_;
    ReportIssue report_;
    QList<QPair<QString, QString>> attachments_;
    // Decoded once per key (a null image when it could not be); sizes read once per key.
    QHash<QString, QImage> thumbs_;
    QHash<QString, std::optional<qint64>> sizes_;
    bool saving_ = false;
    std::optional<QString> error_;
    int uploaded_ = 0;
    int total_ = 0;
    double current_ = 0;

    ZtIconButton* close_ = nullptr;
    QWidget* form_ = nullptr;
    InputField* title_ = nullptr;
    MarkdownFormFieldNew* description_ = nullptr;
    QLabel* attachedHeading_ = nullptr;
    QVBoxLayout* attachmentRows_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* progress_ = nullptr;
    PlainLabel* progressStep_ = nullptr;
    QProgressBar* bar_ = nullptr;
    PlainLabel* percent_ = nullptr;
    ProgressButton* cancel_ = nullptr;
    ProgressButton* submit_ = nullptr;
};

} // namespace zentavo
