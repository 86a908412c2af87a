/*
 * Shows the dialog that files a bug, an improvement or a feature request, with images and videos
 * attached, and sends it off. The input handlers write each change into one report value, and the
 * submit step reads that value instead of the widgets. Whatever changes the visible state sets the
 * members first and then calls updState(), and build() redraws the dialog from them, showing
 * either the form or the progress page. Submitting uploads the attachments one after another,
 * collects the returned addresses, and files the report only when all of them are up. A failure on
 * the way brings the form back with its content kept, so the user can submit again.
 */
#include "ui/report_issue/report_issue_dialog.h"

#include "foundation/platform_enum.h"
#include "model/device.h"

#include "foundation/loc_key.h"
#include "foundation/string_extensions.h"
#include "foundation/validators.h"
#include "hub/global_data_holder.h"
#include "hub/selected_dependencies_service.h"
#include "model/device.h"
#include "services/report_issue_service.h"
#include "services/uuid_service.h"
#include "ui/report_issue/report_issue_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/buttons/zt_icon_button.h"
#include "widgets/dialogs/dialog_metrics.h"
#include "widgets/fields/checkbox_text_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/markdown_form_field_new.h"
#include "widgets/images/image_upload_utils.h"
#include "widgets/images/picture_thumbnail.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/painted_ground.h"
#include "widgets/overlay/blurred_popup.h"
#include "widgets/text/plain_label.h"
#include "widgets/text/warning_label.h"
#include "widgets/theme/kit_icons.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"
#include "widgets/waiting/spinner_widget.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace zentavo {

namespace {

// Text page of this dialog's own words; _loc() falls back to "global" for the shared ones.
const QString page = QStringLiteral("report_issue_dialog");

QString _loc(const QString& key, const QString& pageKey = QStringLiteral("global"))
{
    return LocKey(pageKey, key).text();
}

// Formats with a decimal point whatever the system's language, since QString::number() ignores the
// locale.
QString oneDecimal(double value, const char* unit)
{
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + QLatin1String(unit);
}

// Goes by the file name alone and ignores case, so "Logo.SVG" counts as well.
bool isSvg(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
}

// takeAt() gives up the layout's hold on an item but deletes nothing, so both the widget and its
// item have to be deleted here.
void clearRows(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new PlainLabel(text, parent);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(label);
    return label;
}

} // namespace

// These names are not translated: they label the boxes, end their object names and are stored in
// the report as they stand.
const QStringList& ReportIssueDialog::platformNames()
{
    // The desktop programs too: this one runs on Linux PCs, the family's others on Windows or macOS.
    static const QStringList names { QStringLiteral("Web"), QStringLiteral("Android"), QStringLiteral("iOS"),
        title(PlatformEnum::WINDOWS), title(PlatformEnum::MACOS), Device::linuxTitle };
    return names;
}

const QStringList& ReportIssueDialog::imageExtensions()
{
    static const QStringList extensions { QStringLiteral("jpg"), QStringLiteral("jpeg"),
        QStringLiteral("jfif"), QStringLiteral("pjpeg"), QStringLiteral("pjp"), QStringLiteral("png"),
        QStringLiteral("svg"), QStringLiteral("webp") };
    return extensions;
}

// Creates every widget once, with the form and the progress page in the same column. Which of the
// two is visible is decided in build().
ReportIssueDialog::ReportIssueDialog(const ReportIssueServices& services, IssueType type, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
    , type_(type)
{
    setObjectName(QStringLiteral("ReportIssueDialog"));
    setMinimumWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 0, 16, 16);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    auto* title = new PlainLabel(dialogTitle(), this);
    title->setObjectName(QStringLiteral("report_issue_title"));
    KitTextStyle::boldFace(24, KitPalette::color(KitPalette::darkText)).applyTo(title);
    head->addWidget(title, 1);
    close_ = new ZtIconButton(
        ZtIconButton::Params {
            .icon = KitIcons::icon(KitIcons::Kind::Close, KitPalette::label(), 24),
            .onPressed = [this] { BlurredPopup::close(this); },
            .tooltip = _loc(QStringLiteral("close")),
            .id = QStringLiteral("report_issue_close"),
        },
        this);
    head->addWidget(close_);
    column->addLayout(head);
    column->addWidget(new Divider(this));

    form_ = makeForm();
    column->addWidget(form_, 1);
    progress_ = makeProgressPage();
    column->addWidget(progress_, 1);

    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    cancel_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::cancel"),
        .onPressed = [this] { BlurredPopup::close(this); },
        .styles = ButtonStyles::SECONDARY(),
        .text = _loc(QStringLiteral("cancel")),
    });
    // The press starts onSave() and drops its task; the coroutine goes on by itself.
    submit_ = new ProgressButton(ProgressButton::Params {
        .id = QStringLiteral("global::submit"),
        .onPressed = [this] { onSave(); },
        .styles = ButtonStyles::PRIMARY(),
        .text = _loc(QStringLiteral("submit")),
    });
    foot->addWidget(cancel_, 1);
    foot->addWidget(submit_, 1);
    column->addLayout(foot);
    // Has to come last, because build() uses the buttons, both pages and the labels made above.
    build();
}

ReportIssueDialog::~ReportIssueDialog()
{
    dispose();
}

// Makes the scrolling part of the dialog. The handlers in it keep report_ up to date on each
// change, so nothing has to be gathered from the fields on submit.
QWidget* ReportIssueDialog::makeForm()
{
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("report_issue_form"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The form may grow up to the popup's content height, but the limit never falls below 320: a
    // height of 250 gives 320, a height of 700 stays 700.
    scroll->setMaximumHeight(std::max(320, DialogMetrics::maxDesktopPopupContentHeight(this)));
    auto* body = new QWidget(scroll);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(12);

    const QString tooLong = _loc(QStringLiteral("error_message_max_length"), QStringLiteral("app_constants"));
    // The limit of 100 stands twice, in the validator that gives the message and in the field
    // itself; change both together.
    title_ = new InputField(
        InputField::Params {
            .id = QStringLiteral("tid_title"),
            .label = _loc(QStringLiteral("title")),
            .onChanged =
                [this](const QString& text) {
                    report_ = report_.copyWith(ReportIssue::Changes { .title = text });
                },
            .validator = Validators::compose({
                Validators::required(
                    _loc(QStringLiteral("error_message_required"), QStringLiteral("app_constants"))),
                Validators::maxLength(100, tooLong),
            }),
            .maxLength = 100,
        },
        body);
    column->addWidget(title_);
    // A bug report also lists the platforms below, so its description starts at 3 lines and can
    // grow to 8. For the other types both limits are 8.
    const int lines = type_ == IssueType::BUG ? 3 : 8;
    description_ = new MarkdownFormFieldNew(
        MarkdownFormFieldNew::Params {
            .id = QStringLiteral("tid_description"),
            .label = _loc(QStringLiteral("description")),
            .hintText = _loc(QStringLiteral("description"), page),
            .onChanged =
                [this](const QString& text) {
                    report_ = report_.copyWith(ReportIssue::Changes { .description = text });
                },
            .maxLines = std::max(lines, 8),
            .minLines = lines,
        },
        body);
    column->addWidget(description_);

    attachedHeading_ = heading(_loc(QStringLiteral("attached_images"), page), body);
    column->addWidget(attachedHeading_);
    // Stays empty here; build() fills it with one row per attachment.
    attachmentRows_ = new QVBoxLayout;
    attachmentRows_->setSpacing(8);
    column->addLayout(attachmentRows_);

    auto* attachRow = new QHBoxLayout;
    attachRow->setSpacing(12);
    attachRow->addWidget(new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("tid_btn_report_issue_dialog"),
            .onPressed = [this] { attachImage(); },
            .styles = ButtonStyles::SECONDARY(),
            .text = _loc(QStringLiteral("attach_an_image")),
            .icon
            = MaterialIconFont::icon(MaterialGlyph::image, KitPalette::color(KitPalette::accentBlue), 22),
        },
        body));
    attachRow->addWidget(new ProgressButton(
        ProgressButton::Params {
            .id = QStringLiteral("tid_btn_report_issue_dialog_video"),
            .onPressed = [this] { attachVideo(); },
            .styles = ButtonStyles::SECONDARY(),
            .text = _loc(QStringLiteral("attach_video")),
            .icon
            = MaterialIconFont::icon(MaterialGlyph::movie, KitPalette::color(KitPalette::accentBlue), 22),
        },
        body));
    attachRow->addStretch(1);
    column->addLayout(attachRow);

    // Only bug reports ask for platforms, and onSave() insists on at least one for them alone.
    if (type_ == IssueType::BUG) {
        column->addWidget(heading(_loc(QStringLiteral("affected_platforms"), page), body));
        for (const QString& name : platformNames()) {
            auto* box = new CheckboxTextField(
                CheckboxTextField::Params {
                    .value = false,
                    .onChanged =
                        [this, name](bool ticked) {
                            // Any change of a box takes back the message that asks for a platform;
                            // the updState() below makes it disappear.
                            error_.reset();
                            QStringList platforms = report_.fields().affectedPlatforms;
                            // Removing the name first keeps it in the list once at most. Ticking
                            // Web and then iOS gives "Web, iOS"; unticking Web and ticking it
                            // again gives "iOS, Web".
                            platforms.removeAll(name);
                            if (ticked)
                                platforms.append(name);
                            report_
                                = report_.copyWith(ReportIssue::Changes { .affectedPlatforms = platforms });
                            updState();
                        },
                    .text = name,
                },
                body);
            box->setObjectName(QStringLiteral("tid_checkbox_") + name);
            column->addWidget(box);
        }
    }
    // Part of the form, so it is hidden with it during a submit and visible again once the form
    // returns after a failure.
    errorLabel_ = new WarningLabel(QString(), KitPalette::color(KitPalette::errorRed), std::nullopt,
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("report_issue_error"), body);
    column->addWidget(errorLabel_);
    column->addStretch(1);
    scroll->setWidget(body);
    return scroll;
}

// Takes the form's place while saving_ is set. Only the step, the bar and the percentage are kept
// as members, because build() changes nothing else on this page.
QWidget* ReportIssueDialog::makeProgressPage()
{
    auto* pageWidget = new QWidget(this);
    pageWidget->setObjectName(QStringLiteral("report_issue_progress"));
    auto* column = new QVBoxLayout(pageWidget);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(
        new SpinnerWidget(KitPalette::color(KitPalette::brandBlue), 50, pageWidget), 0, Qt::AlignHCenter);
    auto* submitting = new PlainLabel(_loc(QStringLiteral("submitting_report"), page), pageWidget);
    KitTextStyle::boldFace(16, KitPalette::color(KitPalette::darkText)).applyTo(submitting);
    submitting->setAlignment(Qt::AlignCenter);
    column->addWidget(submitting);
    progressStep_ = new PlainLabel(pageWidget);
    progressStep_->setObjectName(QStringLiteral("report_issue_progress_step"));
    progressStep_->setAlignment(Qt::AlignCenter);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(progressStep_);
    column->addWidget(progressStep_);
    bar_ = new QProgressBar(pageWidget);
    bar_->setObjectName(QStringLiteral("report_issue_progress_bar"));
    // The bar shows no text of its own; the label below it carries the percentage.
    bar_->setTextVisible(false);
    bar_->setFixedHeight(6);
    bar_->setStyleSheet(QStringLiteral("QProgressBar{background:%1;border:none;border-radius:3px;}"
                                       "QProgressBar::chunk{background:%2;border-radius:3px;}")
                            .arg(KitPalette::color(KitPalette::lightBorder).name(),
                                KitPalette::color(KitPalette::brandBlue).name()));
    column->addWidget(bar_);
    percent_ = new PlainLabel(pageWidget);
    percent_->setObjectName(QStringLiteral("report_issue_progress_percent"));
    percent_->setAlignment(Qt::AlignCenter);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::brandBlue)).applyTo(percent_);
    column->addWidget(percent_);
    auto* hint = new PlainLabel(_loc(QStringLiteral("upload_large_hint"), page), pageWidget);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(hint);
    column->addWidget(hint);
    column->addStretch(1);
    return pageWidget;
}

// Fills in the sender's details once. Each of them is optional: without a selected account, user,
// avatar or device its fields keep their defaults.
QCoro::Task<void> ReportIssueDialog::postInit()
{
    // Who and where the report comes from, as selected when the dialog opened.
    HubStreams& streams = s_.hub.streams();
    ReportIssue::Fields f;
    f.category = type_;
    if (const std::optional<Account>& account = streams.selectedAccount.currentValue()) {
        f.accountName = account->name();
        f.accountId = account->id();
    }
    if (const std::optional<User>& user = s_.holder.loggedUser().currentValue()) {
        f.loggedUserName = user->name();
        f.loggedUserId = user->id();
    }
    if (const std::optional<Avatar>& avatar = streams.selectedAvatar.currentValue()) {
        f.avatarName = avatar->name();
        f.avatarId = avatar->id();
    }
    if (const std::optional<Device>& device = streams.selectedDevice.currentValue()) {
        f.deviceId = device->id();
        f.deviceOS = device->platform();
    }
    // The fields object replaces report_ as a whole, so whatever the user has entered by now must
    // be carried over first or it would be lost.
    f.title = report_.title();
    f.description = report_.description();
    f.affectedPlatforms = report_.fields().affectedPlatforms;
    report_ = ReportIssue(f);
    co_return;
}

QString ReportIssueDialog::dialogTitle() const
{
    const QString pageKey = QStringLiteral("ideas_issues_view");
    switch (type_) {
    case IssueType::BUG:
        return _loc(QStringLiteral("report_an_issue"), pageKey);
    case IssueType::IMPROVEMENT:
        return _loc(QStringLiteral("improvement"), pageKey);
    case IssueType::FEATURE_REQUEST:
        return _loc(QStringLiteral("request_feature"), pageKey);
    }
    return {};
}

// Keeps the order in which the files were attached.
QStringList ReportIssueDialog::attachmentKeys() const
{
    QStringList keys;
    for (const auto& [key, path] : attachments_)
        keys.append(key);
    return keys;
}

// Each limit belongs to the larger unit: 1023 gives "1023 B", 1536 gives "1.5 KB" and 1048576
// gives "1.0 MB".
QString ReportIssueDialog::formatFileSize(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    if (bytes < kb)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < kb * kb)
        return oneDecimal(double(bytes) / double(kb), "KB");
    if (bytes < kb * kb * kb)
        return oneDecimal(double(bytes) / double(kb * kb), "MB");
    return oneDecimal(double(bytes) / double(kb * kb * kb), "GB");
}

// Counts each file as an equal part whatever its size, with current as the share of the running
// one already sent. One file done and half of the next out of four gives (1 + 0.5) / 4 = 0.375.
// Without files there is no fraction at all, which differs from a fraction of zero.
std::optional<double> ReportIssueDialog::overallFraction(int uploaded, double current, int total)
{
    if (total < 1)
        return std::nullopt;
    return std::clamp((double(uploaded) + current) / double(total), 0.0, 1.0);
}

// The prefix is more than a label: attachmentThumb() tells pictures from videos by a key that
// starts with "Image", so it must not be translated or changed alone.
QCoro::Task<void> ReportIssueDialog::attachImage()
{
    return attach(imageExtensions(), QStringLiteral("Image #"));
}

QCoro::Task<void> ReportIssueDialog::attachVideo()
{
    return attach(ImageUploadUtils::extVideos(), QStringLiteral("Video #"));
}

// Both parameters are taken by value, since the coroutine is suspended while the picker is open.
QCoro::Task<void> ReportIssueDialog::attach(QStringList extensions, QString prefix)
{
    QPointer<ReportIssueDialog> self(this);
    QCoro::Task<std::optional<QString>> picking = s_.uploads.showFilePickerPopUp(extensions);
    const std::optional<QString> picked = co_await std::move(picking);
    // Covers a dialog closed during the pick, a cancelled picker and an empty path; the list stays
    // as it was in each case.
    if (!self || !picked || picked->isEmpty())
        co_return;
    const QString key = prefix + QString::number(attachments_.size() + 1);
    if (attachmentKeys().contains(key))
        co_return;
    attachments_.append({ key, *picked });
    updState();
}

// An unknown key changes nothing in the lists but still causes a redraw.
void ReportIssueDialog::removeAttachment(const QString& key)
{
    for (qsizetype i = 0; i < attachments_.size(); ++i) {
        if (attachments_.at(i).first == key) {
            attachments_.removeAt(i);
            break;
        }
    }
    // Keys are used again: with Image #1 and Image #2 attached, removing the second lets the next
    // picture become Image #2. Without dropping the cached entries it would show the old thumbnail
    // and size.
    thumbs_.remove(key);
    sizes_.remove(key);
    updState();
}

// The disk is asked once per key, because build() makes the rows anew on every redraw, also for
// each progress step of an upload. A missing file is remembered too, as an empty optional, and
// gives an empty text.
QString ReportIssueDialog::attachmentSize(const QString& key, const QString& path)
{
    if (!sizes_.contains(key)) {
        const QFileInfo info(path);
        sizes_.insert(key, info.exists() ? std::optional<qint64>(info.size()) : std::nullopt);
    }
    const std::optional<qint64> size = sizes_.value(key);
    return size ? formatFileSize(*size) : QString();
}

// Tries the cheap answers first: a video gets the film icon, an SVG the image icon, and neither
// file is opened. Other pictures are decoded, and the image icon stands in when that fails. The
// thumbKind property records whether an icon or a picture is shown.
QWidget* ReportIssueDialog::attachmentThumb(const QString& key, const QString& path, QWidget* parent)
{
    auto* box = new QLabel(parent);
    box->setObjectName(QStringLiteral("tid_thumb"));
    box->setFixedSize(thumbSize, thumbSize);
    box->setAlignment(Qt::AlignCenter);
    PaintedGround::under(box, KitPalette::color(KitPalette::lightBorder), 8);
    const QColor iconColour = KitPalette::color(KitPalette::mutedGrey);
    const auto showIcon = [&](char32_t glyph) {
        box->setPixmap(MaterialIconFont::pixmap(glyph, iconColour, 28, box->devicePixelRatioF()));
        box->setProperty("thumbKind", QStringLiteral("icon"));
    };
    if (!key.startsWith(QLatin1String("Image"))) {
        showIcon(MaterialGlyph::movie);
        return box;
    }
    if (isSvg(path)) {
        showIcon(MaterialGlyph::image);
        return box;
    }
    // Decoded once per key, as the rows are rebuilt on every redraw. A picture that can't be read
    // is stored as a null image, so it isn't tried again either.
    if (!thumbs_.contains(key))
        thumbs_.insert(key, PictureThumbnail::read(path, decodeWidth));
    const QImage image = thumbs_.value(key);
    if (image.isNull()) {
        showIcon(MaterialGlyph::image);
        return box;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // Makes a picture decoded decodeWidth pixels wide appear thumbSize wide, leaving the extra
    // pixels for dense screens. The cast to double keeps the ratio from being cut to a whole
    // number.
    pixmap.setDevicePixelRatio(double(decodeWidth) / thumbSize);
    box->setPixmap(pixmap);
    box->setProperty("thumbKind", QStringLiteral("image"));
    return box;
}

// Builds one line with thumbnail, name, size and remove button. The object name holds the key,
// which is unique within the list.
QWidget* ReportIssueDialog::attachmentRow(const QString& key, const QString& path, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("tid_attachment_") + key);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(attachmentThumb(key, path, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString fileName = QFileInfo(path).fileName();
    auto* name = new PlainLabel(row);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(name);
    // Shortened to 360 pixels with the label's own font metrics, so the style has to be applied
    // before this line. The tooltip keeps the full name, and the key stands in when the path has
    // no file name.
    name->setText(name->fontMetrics().elidedText(fileName.isEmpty() ? key : fileName, Qt::ElideRight, 360));
    name->setToolTip(fileName);
    texts->addWidget(name);
    auto* size = new PlainLabel(attachmentSize(key, path), row);
    size->setObjectName(QStringLiteral("tid_size"));
    KitTextStyle::regular(12, KitPalette::color(KitPalette::mutedGrey)).applyTo(size);
    texts->addWidget(size);
    line->addLayout(texts, 1);
    line->addWidget(new ZtIconButton(
        ZtIconButton::Params {
            .icon
            = MaterialIconFont::icon(MaterialGlyph::cancel, KitPalette::color(KitPalette::mutedGrey), 24),
            .onPressed = [this, key] { removeAttachment(key); },
            .id = QStringLiteral("tid_cancel"),
        },
        row));
    return row;
}

// Redraws everything from the members and keeps no state of its own, so it can run at any time
// after the constructor has made the widgets.
void ReportIssueDialog::build()
{
    // The dialog can't be closed with its own buttons while a report is being sent.
    close_->setEnabled(!saving_);
    cancel_->setEnabled(!saving_);
    submit_->setLoading(saving_);
    form_->setVisible(!saving_);
    progress_->setVisible(saving_);

    // Rows are thrown away and made again instead of compared; the caches for thumbnails and sizes
    // keep that cheap.
    clearRows(attachmentRows_);
    attachedHeading_->setVisible(!attachments_.isEmpty());
    // The heading's parent is the scrolled body, so the rows join the same widget whose layout
    // holds them.
    for (const auto& [key, path] : attachments_)
        attachmentRows_->addWidget(attachmentRow(key, path, attachedHeading_->parentWidget()));
    errorLabel_->setVisible(error_.has_value());
    errorLabel_->setText(error_.value_or(QString()));

    // With one of three files done the text gets 2 and then 3, so the two inject() calls must stay
    // in this order. Once all files are up, or when there were none, the report itself is being
    // sent.
    if (uploaded_ < total_) {
        const QString step = _loc(QStringLiteral("uploading_attachment"), page);
        progressStep_->setText(StringExtensions::inject(
            StringExtensions::inject(step, QString::number(uploaded_ + 1)), QString::number(total_)));
    } else {
        progressStep_->setText(_loc(QStringLiteral("sending_report"), page));
    }
    const std::optional<double> shown = fraction();
    if (shown) {
        // A range of 1000 moves the bar in finer steps than whole percents: 0.375 sets it to 375,
        // while the label rounds to 38%.
        bar_->setRange(0, 1000);
        bar_->setValue(int(std::lround(*shown * 1000)));
        percent_->setText(QString::number(std::lround(*shown * 100)) + QLatin1Char('%'));
    } else {
        // An empty range turns a QProgressBar into a busy indicator, which fits a report with
        // nothing to measure.
        bar_->setRange(0, 0);
        percent_->clear();
    }
    percent_->setVisible(shown.has_value());
}

// Ends a submit that failed in an upload or in the filing, with the same message for both. The
// attachments and the report stay untouched; only the counters go back to zero, so the next try
// begins with the first file.
void ReportIssueDialog::failSaving()
{
    saving_ = false;
    uploaded_ = 0;
    total_ = 0;
    current_ = 0;
    error_ = _loc(QStringLiteral("upload_failed"), page);
    updState();
}

// Checks the input, uploads the attachments in order, then files the report with their addresses.
// After each await the dialog may be gone, so self is tested before any member is used.
QCoro::Task<void> ReportIssueDialog::onSave()
{
    // The first test stops a second submit while one is running, since the coroutine gives control
    // back to the event loop during its awaits.
    if (saving_ || !title_->validate())
        co_return;
    if (type_ == IssueType::BUG && report_.fields().affectedPlatforms.isEmpty()) {
        error_ = _loc(QStringLiteral("select_one_platform"));
        updState();
        co_return;
    }
    QPointer<ReportIssueDialog> self(this);
    // All counters are set before the redraw, so the progress page never starts with numbers from
    // an earlier try.
    saving_ = true;
    uploaded_ = 0;
    total_ = int(attachments_.size());
    current_ = 0;
    error_.reset();
    updState();

    // The loop is suspended during each upload, and a pick that is still open could add to
    // attachments_ in the meantime. The copy keeps the loop in step with total_, which was counted
    // from the same list.
    const QList<QPair<QString, QString>> files = attachments_;
    QStringList addresses;
    for (const QPair<QString, QString>& file : files) {
        const QString& path = file.second;
        // A folder of its own per attachment: reports of different families share the drop
        // folder, and two files of one name must not replace each other.
        const QString object
            = QStringLiteral("report_issue/") + s_.uuids.v4() + QLatin1Char('/') + QFileInfo(path).fileName();
        // Holds the guarded pointer instead of this, because the upload may report progress after
        // the dialog is destroyed.
        const std::function<void(double)> progress = [self](double sent) {
            if (!self)
                return;
            self->current_ = sent;
            self->updState();
        };
        // Named before the await: GCC 12 destroys temporaries of an awaited call twice.
        QCoro::Task<Outcome<QString>> uploading = s_.uploads.uploadFile(path, object, progress);
        const Outcome<QString> uploaded = co_await std::move(uploading);
        // Without the dialog the loop stops here and no report is filed.
        if (!self)
            co_return;
        if (!uploaded.ok()) {
            failSaving();
            co_return;
        }
        addresses.append(uploaded.value());
        // The count goes up and the current share back to zero before the redraw; a redraw between
        // the two would count the finished file twice.
        ++uploaded_;
        current_ = 0;
        updState();
    }
    // The addresses go into a copy. report_ keeps its old list, so a new try after a failed filing
    // doesn't carry the addresses of the first one.
    const ReportIssue filed = report_.copyWith(
        ReportIssue::Changes { .attachedImages = report_.fields().attachedImages + addresses });
    QCoro::Task<Outcome<void>> adding = s_.reports.add(filed);
    const Outcome<void> added = co_await std::move(adding);
    if (!self)
        co_return;
    if (!added.ok()) {
        failSaving();
        co_return;
    }
    saving_ = false;
    // Listeners hear of the success before the popup closes. The value true is passed only here;
    // cancel and the close button pass no result.
    Q_EMIT saved();
    BlurredPopup::close(this, QVariant(true));
}

} // namespace zentavo

#include "moc_report_issue_dialog.cpp"
