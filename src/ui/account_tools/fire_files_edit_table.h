#pragma once

#include "services/fire_file.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;

namespace zentavo {

class ScreenFrame;

struct AccountToolsServices;
class FireFilesModel;
class LazyCardGrid;

// The storage browser: the bucket as a tree of folders and files, opened one folder at a time
// (at the root first), with the way up, a refresh, new folders, uploads into the folder shown,
// a file's content type and public link, and deletions of files and of whole folders. While a
// listing or a change runs it shows a spinner and its navigation waits; every outcome, a
// failure of the storage included, is told in a snack bar. Only the rows in view are made.
class FireFilesEditTable : public QWidget {
    Q_OBJECT

public:
    static inline const QString page = QStringLiteral("page_super_admin");
    static constexpr int rowHeight = 44;
    static constexpr int folderCountdownSeconds = 3;

    explicit FireFilesEditTable(const AccountToolsServices& services, QWidget* parent = nullptr);
    ~FireFilesEditTable() override;

    static QString rowId(const FireFile& entry);
    static QString deleteId(const FireFile& entry);

    // None at the root.
    const std::optional<FireFile>& currentFolder() const { return current_; }
    // The current folder's full path, "/" at the root.
    QString currentPath() const;
    bool isLoading() const { return loading_; }
    const QList<FireFile>& entries() const;
    // The folder above the current one; none (the root) at the root and just below it.
    std::optional<FireFile> backFolder() const;
    LazyCardGrid* list() const { return list_; }
    // The snack bar shown now, or nullptr.
    QLabel* snackBar() const { return snack_.data(); }

    // A file is not opened; a folder (none: the root) is listed and shown.
    QCoro::Task<void> openFolder(std::optional<FireFile> entry);
    void onClick(const FireFile& entry);
    QCoro::Task<void> uploadFile();
    QCoro::Task<void> createFolder();
    QCoro::Task<void> updateMetaData(FireFile file);
    QCoro::Task<void> copyPublicLink(FireFile file);
    QCoro::Task<void> remove(FireFile entry);
    // Replaces the snack bar shown by one with the text.
    void showSnack(const QString& text);

Q_SIGNALS:
    // A listing has been shown (or has failed).
    void listed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* navigationBar();
    QWidget* rowAt(int row, int width);
    void setLoading(bool loading);
    void failed(const Error& error);
    // Navigation waits while something runs.
    void navigate(std::optional<FireFile> entry);
    void reopen();

    const AccountToolsServices& s_;
    std::unique_ptr<FireFilesModel> model_;
    std::optional<FireFile> current_;
    bool loading_ = false;
    bool started_ = false;
    QLabel* path_ = nullptr;
    ScreenFrame* frame_ = nullptr;
    LazyCardGrid* list_ = nullptr;
    QPointer<QLabel> snack_;
};

} // namespace zentavo
