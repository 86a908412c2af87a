#include "ui/dev_tools/demo_widgets_list.h"

#include "cloud/clock_delay.h"
#include "foundation/image_file_name.h"
#include "foundation/toast_sink.h"
#include "services/quiz_service.h"
#include "ui/dev_tools/demo_widgets_services.h"
#include "widgets/buttons/button_styles.h"
#include "widgets/buttons/progress_button.h"
#include "widgets/fields/checkbox_field.h"
#include "widgets/fields/duration_field.h"
#include "widgets/fields/input_field.h"
#include "widgets/fields/radio_field.h"
#include "widgets/fields/switch_field.h"
#include "widgets/fields/tags_suggest.h"
#include "widgets/fields/time_field.h"
#include "widgets/images/avatar_image_widget_new.h"
#include "widgets/layout/collapse_widget.h"
#include "widgets/layout/divider.h"
#include "widgets/layout/rounded_box.h"
#include "widgets/navigation/screen_openers.h"
#include "widgets/text/markdown_text.h"
#include "widgets/text/plain_label.h"
#include "widgets/theme/kit_palette.h"
#include "widgets/theme/kit_text_style.h"
#include "widgets/theme/material_icon_font.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QVBoxLayout>

#include <array>

namespace zentavo {

namespace {

// The samples' texts are the page's own, in English: it is a developer's page.
const QString demoFieldName = QStringLiteral("Field name");
const QString demoTooltip = QStringLiteral("Tooltip");
constexpr int demoFieldWidth = 200;
constexpr int demoFieldGap = 10;

QWidget* demoRow(const QList<QWidget*>& items, int gap, QWidget* parent, Qt::Alignment align = Qt::AlignTop)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget* item : items) {
        item->setParent(row);
        layout->addWidget(item, 0, align);
    }
    layout->addStretch(1);
    return row;
}

QWidget* demoColumn(const QList<QWidget*>& rows, QWidget* parent)
{
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(demoFieldGap);
    for (QWidget* row : rows) {
        row->setParent(column);
        layout->addWidget(row);
    }
    return column;
}

QWidget* fixedWidth(QWidget* widget, int width)
{
    widget->setFixedWidth(width);
    return widget;
}

// The asynchronous check of a sample switch: says so, waits a second, then answers.
QCoro::Task<bool> demoSwitchCheck(bool answer)
{
    ToastSink::show(QStringLiteral("1 sec validation"), ToastType::INFO);
    co_await ClockDelay { DemoWidgetsList::checkPauseMs };
    co_return answer;
}

QString demoQuestionsKey(const QList<QuizQuestion>& questions)
{
    QStringList ids;
    for (const QuizQuestion& question : questions)
        ids.append(question.id().value_or(QString()));
    return QStringLiteral("qq_[") + ids.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

DemoWidgetsList::DemoWidgetsList(const DemoWidgetsServices& services, QWidget* parent)
    : BaseState(&services.holder, parent)
    , s_(services)
{
    setObjectName(QStringLiteral("DemoWidgetsList"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new RoundedBox(
        KitPalette::color(KitPalette::white), KitPalette::color(KitPalette::border), 24, this);
    card->setObjectName(QStringLiteral("demo_card"));
    card->setContentsMargins(1, 1, 1, 1);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* title = new PlainLabel(header(), card);
    title->setObjectName(QStringLiteral("tid_demo_header"));
    title->setWordWrap(true);
    title->setTextInteractionFlags(Qt::TextSelectableByMouse);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(title);
    column->addWidget(title);
    column->addWidget(new Divider(card));

    auto* scroll = new QScrollArea(card);
    scroll->setObjectName(QStringLiteral("tid_demo_list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget(scroll);
    // The samples lie on the card's white, not on the scroll area's ground.
    QPalette ground = body->palette();
    ground.setColor(QPalette::Window, KitPalette::color(KitPalette::white));
    body->setPalette(ground);
    body->setAutoFillBackground(true);
    scroll->viewport()->setPalette(ground);
    list_ = new QVBoxLayout(body);
    list_->setContentsMargins(0, 0, 8, 0);
    list_->setSpacing(12);
    quizSlot_ = new QVBoxLayout;
    quizSlot_->setSpacing(12);
    list_->addLayout(quizSlot_);
    list_->addWidget(
        drawItem(QStringLiteral("Switch field"), drawSwitchField(), QStringLiteral("switch_field")));
    expandableSlot_ = new QVBoxLayout;
    list_->addLayout(expandableSlot_);
    list_->addWidget(
        drawItem(QStringLiteral("Input field"), drawInputField(), QStringLiteral("input_field")));
    list_->addWidget(drawItem(QStringLiteral("Time field"), drawTimeField(), QStringLiteral("time_field")));
    list_->addWidget(
        drawItem(QStringLiteral("Duration field"), drawDurationField(), QStringLiteral("duration_field")));
    list_->addWidget(drawItem(QStringLiteral("Switcher/Checkbox/Radio"), drawSwitcherCheckbox(),
        QStringLiteral("switcher_checkbox")));
    list_->addWidget(drawItem(QStringLiteral("Buttons"), drawButtons(), QStringLiteral("buttons")));
    list_->addWidget(drawItem(QStringLiteral("      This is tags suggestions element that can be used for "
                                             "multiple select\n      Features:\n      - work with dynamic "
                                             "types\n      - select multiple items\n      - autocomplete"),
        drawTagSuggestions(), QStringLiteral("tag_suggestions")));
    list_->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    placeQuizSamples();
    build();
}

DemoWidgetsList::~DemoWidgetsList()
{
    dispose();
}

QString DemoWidgetsList::header()
{
    return QStringLiteral(
        "This page is for developing/demo new widgets, so we can code review new widgets and "
        "not breaking old UI, edit file 'src/ui/dev_tools/demo_widgets_list.cpp' to add new "
        "widgets to add your brand new widget here.");
}

QString DemoWidgetsList::randomText()
{
    static const std::array<QString, 5> words { QStringLiteral("a"), QStringLiteral("**how**"),
        QStringLiteral("about"), QStringLiteral("**am**"), QStringLiteral("run") };
    QStringList picked;
    for (int i = 0; i < 50; ++i)
        picked.append(words[QRandomGenerator::global()->bounded(static_cast<int>(words.size()))]);
    return picked.join(QLatin1Char(' '));
}

QCoro::Task<void> DemoWidgetsList::postInit()
{
    QPointer<DemoWidgetsList> self(this);
    QCoro::Task<Outcome<QList<QuizQuestion>>> loading
        = s_.quizzes.getRandomQuestions(1, { valueName(QuizPublishOption::PUBLIC) });
    const Outcome<QList<QuizQuestion>> loaded = co_await std::move(loading);
    // A failure is the service's to log; the page shows without a question.
    if (!self || !loaded.ok())
        co_return;
    const QList<QuizQuestion> questions = loaded.value();
    updState([self, questions] { self->questions_ = questions; });
}

void DemoWidgetsList::build()
{
    placeQuizSamples();
    // The expandable sample's text is drawn anew at every build.
    while (QLayoutItem* item = expandableSlot_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    expandableSlot_->addWidget(
        drawItem(QStringLiteral("Expandable widget"), drawExpandable(), QStringLiteral("expandable")));
}

void DemoWidgetsList::placeQuizSamples()
{
    const QString key = demoQuestionsKey(questions_);
    if (quizShown_ && key == shownQuestionsKey_)
        return;
    quizShown_ = true;
    shownQuestionsKey_ = key;
    while (QLayoutItem* item = quizSlot_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    QVariantMap media;
    if (!s_.sampleMediaUrl.isEmpty())
        media.insert(QStringLiteral("mediaFile"), s_.sampleMediaUrl);
    QWidget* body = list_->parentWidget();
    if (!questions_.isEmpty()) {
        QVariantMap arguments = media;
        arguments.insert(QStringLiteral("questionId"), questions_.first().id().value_or(QString()));
        std::unique_ptr<QWidget> editor
            = ScreenOpeners::shared().makeView(QStringLiteral("EditQuizDialog"), arguments);
        if (editor) {
            editor_ = editor.release();
            editor_->setParent(body);
            quizSlot_->addWidget(editor_);
        }
    }
    QStringList ids;
    for (const QuizQuestion& question : questions_)
        ids.append(question.id().value_or(QString()));
    QVariantMap arguments = media;
    arguments.insert(QStringLiteral("questionIds"), ids);
    arguments.insert(QStringLiteral("pauseAfterAnswerMs"), playerPauseAfterAnswerMs);
    std::unique_ptr<QWidget> player
        = ScreenOpeners::shared().makeView(QStringLiteral("PlayQuizDialog"), arguments);
    if (player) {
        player_ = player.release();
        player_->setParent(body);
        player_->setProperty("key", key);
        quizSlot_->addWidget(player_);
    }
}

QWidget* DemoWidgetsList::drawItem(const QString& description, QWidget* sample, const QString& id)
{
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("tid_demo_") + id);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    auto* text = new PlainLabel(description, item);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    KitTextStyle::boldFace(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
    row->addWidget(text, 2, Qt::AlignTop);
    sample->setParent(item);
    row->addWidget(sample, 8);
    column->addLayout(row);
    column->addWidget(new Divider(item));
    return item;
}

QWidget* DemoWidgetsList::drawSwitchField()
{
    const auto line = [](const QString& label, SwitchField::ConfirmChange check) {
        auto* text = new PlainLabel(label);
        text->setFixedWidth(demoFieldWidth);
        KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(text);
        auto* toggle = new SwitchField(SwitchField::Params {
            .value = true,
            .onChanged =
                [](bool on) {
                    ToastSink::show(on ? QStringLiteral("true") : QStringLiteral("false"), ToastType::INFO);
                },
            .confirmChange = std::move(check),
        });
        toggle->setObjectName(QStringLiteral("tid_demo_switch_") + label.section(QLatin1Char('='), 1));
        return demoRow({ text, toggle }, demoFieldGap, nullptr, Qt::AlignVCenter);
    };
    return demoColumn(
        { line(QStringLiteral("asyncValidation=true"), [] { return demoSwitchCheck(true); }),
            line(QStringLiteral("asyncValidation=false"), [] { return demoSwitchCheck(false); }),
            line(QStringLiteral("asyncValidation=null"), {}) },
        nullptr);
}

QWidget* DemoWidgetsList::drawExpandable()
{
    expandableText_ = randomText();
    auto* picture = new QWidget;
    auto* pictureBox = new QVBoxLayout(picture);
    pictureBox->setContentsMargins(0, 0, 0, 0);
    const QStringList pictures = ImageFileName::AVATAR_PICTURES();
    pictureBox->addWidget(new AvatarImageWidgetNew(AvatarImageWidgetNew::Params {
        .size = 100,
        .image = pictures.isEmpty() ? std::nullopt : std::optional<QString>(pictures.first()),
    }));
    auto* plain = new PlainLabel(expandableText_);
    plain->setObjectName(QStringLiteral("tid_demo_expandable_text"));
    plain->setWordWrap(true);
    KitTextStyle::regular(14, KitPalette::color(KitPalette::darkText)).applyTo(plain);
    auto* markdown = new MarkdownText(MarkdownText::Params {
        .text = expandableText_,
        .style = KitTextStyle::regular(14, KitPalette::color(KitPalette::textGrey)),
    });
    return demoRow({ fixedWidth(CollapseWidget::wrapCollapsable(picture), 100),
                       fixedWidth(CollapseWidget::wrapCollapsable(plain), demoFieldWidth),
                       fixedWidth(CollapseWidget::wrapCollapsable(markdown), demoFieldWidth) },
        demoFieldGap, nullptr);
}

QWidget* DemoWidgetsList::drawInputField()
{
    const auto row = [](const QString& hint) {
        const auto field
            = [&hint](std::optional<QString> label, std::optional<QString> tooltip, bool search) {
                  return fixedWidth(new InputField(InputField::Params {
                                        .label = std::move(label),
                                        .hint = hint,
                                        .tooltip = std::move(tooltip),
                                        .prefixIcon = search ? MaterialIconFont::label(MaterialGlyph::search,
                                                          KitPalette::color(KitPalette::labelGrey), 20)
                                                             : nullptr,
                                    }),
                      demoFieldWidth);
              };
        return demoRow(
            { field(std::nullopt, std::nullopt, false), field(demoFieldName, std::nullopt, false),
                field(demoFieldName, std::nullopt, false), field(demoFieldName, demoTooltip, false),
                field(std::nullopt, std::nullopt, true) },
            demoFieldGap, nullptr);
    };
    return demoColumn({ row(QStringLiteral("Desktop")), row(QStringLiteral("Mobile")) }, nullptr);
}

QWidget* DemoWidgetsList::drawTimeField()
{
    TimeService& time = s_.time;
    const auto row = [&time] {
        const auto field = [&time](std::optional<QString> label, std::optional<QString> tooltip) {
            return fixedWidth(new TimeField(TimeField::Params { .label = std::move(label),
                                                .tooltip = std::move(tooltip),
                                                .value = QStringLiteral("00:00:00") },
                                  time),
                demoFieldWidth);
        };
        return demoRow({ field(std::nullopt, std::nullopt), field(demoFieldName, std::nullopt),
                           field(demoFieldName, std::nullopt), field(demoFieldName, demoTooltip) },
            demoFieldGap, nullptr);
    };
    return demoColumn({ row(), row() }, nullptr);
}

QWidget* DemoWidgetsList::drawDurationField()
{
    const auto row = [] {
        const auto field = [](std::optional<QString> label, std::optional<QString> tooltip) {
            return fixedWidth(new DurationField(DurationField::Params {
                                  .label = std::move(label), .tooltip = std::move(tooltip) }),
                demoFieldWidth);
        };
        return demoRow({ field(std::nullopt, std::nullopt), field(demoFieldName, std::nullopt),
                           field(demoFieldName, std::nullopt), field(demoFieldName, demoTooltip) },
            demoFieldGap, nullptr);
    };
    return demoColumn({ row(), row() }, nullptr);
}

QWidget* DemoWidgetsList::drawSwitcherCheckbox()
{
    const auto boxed = [](QWidget* control) {
        auto* box = new QWidget;
        box->setFixedWidth(50);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        control->setParent(box);
        layout->addWidget(control, 0, Qt::AlignLeft | Qt::AlignVCenter);
        return box;
    };
    const QColor blue = KitPalette::color(KitPalette::accentBlue);
    const QColor white = KitPalette::color(KitPalette::white);
    const auto checkbox = [&blue, &white](bool on) {
        return new CheckboxField(
            CheckboxField::Params { .value = on, .activeColor = blue, .checkColor = white });
    };
    return demoRow({ boxed(new SwitchField(SwitchField::Params { .value = true })),
                       boxed(new SwitchField(SwitchField::Params { .value = false })), boxed(checkbox(true)),
                       boxed(checkbox(false)), boxed(new RadioField(RadioField::Params { .value = true })),
                       boxed(new RadioField(RadioField::Params { .value = false })) },
        demoFieldGap, nullptr);
}

QWidget* DemoWidgetsList::drawButtons()
{
    struct Size {
        int width;
        std::optional<int> height;
    };
    const std::array<Size, 3> sizes { Size { 200, std::nullopt }, Size { 150, 36 }, Size { 130, 28 } };
    const std::array<std::pair<QString, const ButtonStylePair*>, 3> looks {
        std::pair { QStringLiteral("PRIMARY"), &ButtonStyles::PRIMARY() },
        std::pair { QStringLiteral("SECONDARY"), &ButtonStyles::SECONDARY() },
        std::pair { QStringLiteral("DANGER"), &ButtonStyles::DANGER() },
    };
    QList<QWidget*> rows;
    for (const auto& [label, style] : looks) {
        // Enabled and doing nothing; loading; without an action (disabled).
        for (int state = 0; state < 3; ++state) {
            QList<QWidget*> buttons;
            for (const Size& size : sizes) {
                ProgressButton::Params params {
                    .styles = *style,
                    .text = label,
                    .isLoading = state == 1,
                    .height = size.height,
                    .width = size.width,
                };
                if (state != 2)
                    params.onPressed = [] {};
                buttons.append(new ProgressButton(std::move(params)));
            }
            rows.append(demoRow(buttons, demoFieldGap, nullptr));
        }
    }
    return demoColumn(rows, nullptr);
}

QWidget* DemoWidgetsList::drawTagSuggestions()
{
    const auto tags = [](bool readOnly, bool removal) {
        TagsSuggest<int>::Params params {
            .tagLabel = [](const int& value) { return QStringLiteral("item ") + QString::number(value); },
            .suggestions = { 1, 2, 3, 4 },
            .tags = { 1, 2 },
            .readOnly = readOnly,
        };
        if (removal)
            params.onTagRemoved = [](const int&, const QList<int>&) {};
        return fixedWidth(new TagsSuggest<int>(std::move(params)), demoFieldWidth);
    };
    return demoRow({ tags(false, false), tags(true, true), tags(true, false) }, demoFieldGap, nullptr);
}

} // namespace zentavo

#include "moc_demo_widgets_list.cpp"
