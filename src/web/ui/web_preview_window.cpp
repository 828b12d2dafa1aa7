/*
 * Shows the selected grid cell in a web browser and carries answers from the page's scripts back
 * into the grid. The browser comes from the factory on the first show. Depending on the checked
 * mode, the cell text is turned into an address through a template or a local prefix, or it is
 * shown as HTML. Each load is recorded in page_ together with the row that asked for it, and every
 * script answer is checked against that record before it is written. Script answers come back as
 * messages that classifyPreviewMessage sorts. They go to the result columns, the image column, the
 * helper form58_ or the thumbnail click handler. The window also holds the find bar, the saved
 * scroll position, the thumbnail page and the attribute panel that feeds the option tools.
 */
#include "web/ui/web_preview_window.h"

#include "workbook/command_guard.h"
#include "workbook/grid_hooks.h"
#include "storage/ui/settings_bindings.h"
#include "tablefuncs/title_sku.h"
#include "web/image_addresses.h"
#include "web/page_messages.h"
#include "web/script_answer_place.h"
#include "web/thumbnail_page.h"
#include "web/ui/characteristics_autofill_window.h"
#include "web/ui/characteristics_helper_window.h"
#include "web/ui/option_tool_settings_window.h"
#include "web/ui/option_tool_window.h"
#include "web/ui/web_preview_image_windows.h"
#include "web/web_preview_addresses.h"
#include "web/web_preview_writes.h"
#include "workbook/cell_editor.h"
#include "workbook/host.h"
#include "workbook/paths.h"
#include "workbook/sheets.h"
#include "workbook/string_grid.h"
#include "workbook/text_helpers.h"
#include "workbook/ui/clickable_label.h"
#include "workbook/ui/control_helpers.h"
#include "workbook/ui/list_click.h"
#include "workbook/ui/named.h"
#include "workbook/ui/other_buttons_click.h"
#include "workbook/ui/own_child.h"
#include "workbook/ui/window_manners.h"
#include "workbook/ui/window_placement.h"

#include <Qsci/qsciscintilla.h>
#include <Qsci/qscilexerjavascript.h>

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvel {

namespace {

// Base caption; while the helper is off, the address or path being shown is added to it in
// parentheses.
const QString kCaption = QStringLiteral("Webpage Preview");
// Shown over both script editors. Action2Execute does the [CURSOR_X] and [CURSOR_Y] substitution
// this hint describes.
const QString kScriptHint = QStringLiteral(
    "F2 для выполнения Javascript. [CURSOR_X] и [CURSOR_Y] заменяются координатами курсора мыши на странице; "
    "результат вернется в таблицу, если скрипт вызовет alert(\"[JSRESULT]:\" + результат)");

// The icon comes from the parent's style, so the parent must not be null.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* b = named(new QToolButton(parent), name);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    return b;
}

// The lexer is parented to the editor, so it is deleted with it. Lines are written with CR LF
// ends.
QsciScintilla* scriptEditor(QWidget* parent, const char* name)
{
    auto* e = named(new QsciScintilla(parent), name);
    e->setUtf8(true);
    e->setLexer(new QsciLexerJavaScript(e));
    e->setEolMode(QsciScintilla::EolWindows);
    return e;
}

// With WindowShortcut, the key works while any widget inside this window has focus, not only the
// window itself.
QAction* windowAction(QWidget* window, const char* name, const QKeySequence& key)
{
    auto* a = named(new QAction(window), name);
    a->setShortcut(key);
    a->setShortcutContext(Qt::WindowShortcut);
    window->addAction(a);
    return a;
}

}  // namespace

// The three settings windows are children of the preview, so they live as long as it does.
WebPreviewWindow::WebPreviewWindow(Sheets& model, BrowserFactory factory, QWidget* parent)
    : QWidget(parent, kOwnedLargeWindow), model_(model), factory_(std::move(factory)),
      form61_(new ImageColumnWindow(this)), form59_(new ThumbnailSettingsWindow(this)),
      form4_(new OptionToolSettingsWindow(this))
{
    // buildControls must run before the bindings below, because every binding takes a widget built
    // there.
    setObjectName(QStringLiteral("Form30"));
    setWindowTitle(kCaption);
    // The preview may be minimised, alone like every tool window (window_layers.h).
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    // helperIsOn() reads this flag, so the helper starts off for every new preview.
    mainGridState().t_UseEmptyPropsAfterBurner = false;
    buildControls();

    // A stored mode replaces the default set in buildControls. Its toggled signal reloads only
    // once a cell text has been cached.
    bindRadioGroup(QStringLiteral("F30_RB1"), modes_);
    bindLineEdit(QStringLiteral("F30_E1"), prefix_);
    bindLineEdit(QStringLiteral("F30_EDIT2"), separator_);
    // Templates 1 to 5 bind to keys 3 to 7: for example, i = 0 binds templates_[0] to F30_EDIT3.
    for (int i = 0; i < templates_.size(); ++i)
        bindLineEdit(QStringLiteral("F30_EDIT%1").arg(i + 3), templates_[i]);
    bindSpinBox(QStringLiteral("F30_SE1"), width_);
    bindSpinBox(QStringLiteral("F30_SE2"), height_);
    bindSpinBox(QStringLiteral("F30_SPIN3"), resultColumn1_);
    bindSpinBox(QStringLiteral("F30_SPIN4"), resultColumn2_);
    bindSpinBox(QStringLiteral("F30_SPIN5"), reactingColumn_);
    bindScintilla(QStringLiteral("F30_SYNEDIT1"), script1_);
    bindScintilla(QStringLiteral("F30_SYNEDIT2"), script2_);
}

void WebPreviewWindow::buildControls()
{
    // The three arrays are read by the same index i; displayMode() maps that index to a mode
    // number as well.
    const char* modeNames[] = {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton4",
                               "RadioButton5", "RadioButton6", "RadioButton7"};
    const char* modeCaptions[] = {"1", "2", "L", "HTML", "3", "4", "5"};
    const char* modeHints[] = {"Использовать шаблон 1", "Использовать шаблон 2",
                               "Использовать локальный префикс (префикс настраивается правее, кнопка с изображением "
                               "шестеренки)",
                               "Использовать браузер для просмотра HTML кода или текста в ячейках", "", "", ""};
    // The count of 7 matches the length of each array above.
    for (int i = 0; i < 7; ++i) {
        auto* rb = named(new QRadioButton(QString::fromLatin1(modeCaptions[i]), this), modeNames[i]);
        rb->setToolTip(QString::fromUtf8(modeHints[i]));
        // A mode that becomes checked, by a click or by the stored settings, shows the cell again.
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !t_CACHEDF30NavigateText.isEmpty())
                F30C1Load(t_CACHEDF30NavigateText);
        });
        modes_ << rb;
    }
    // Mode 1 is the default until the stored setting is bound.
    modes_[0]->setChecked(true);

    // The default prefix is the content folder's Images/ subfolder.
    prefix_ = named(new QLineEdit(contentDir() + QStringLiteral("Images/"), this), "Edit1");
    prefix_->setToolTip(QStringLiteral("Локальный префикс к относительным путям или именам файлов, расположенных на диске"));
    separator_ = named(new QLineEdit(QStringLiteral(","), this), "Edit2");
    separator_->setToolTip(QStringLiteral("Разделитель ссылок в ячейке ({br} - перенос строки, пусто - одна ссылка в ячейке)"));
    separator_->setMaximumWidth(50);
    const char* templateNames[] = {"Edit3", "Edit4", "Edit5", "Edit6", "Edit7"};
    for (const char* name : templateNames) {
        auto* e = named(new QLineEdit(QStringLiteral("[CELL]"), this), name);
        e->setToolTip(QStringLiteral("[CELL] обозначает текст выбранной ячейки (добавьте к нему нужный текст для создания ссылки)"));
        templates_ << e;
    }
    // The width (100 to 3000, 700 at start) and the height (100 to 7000, 500 at start) are the
    // frame size Button4Click applies.
    width_ = spinBox(this, "SpinEdit1", 100, 3000, 700, QStringLiteral("Ширина"));
    width_->setSingleStep(100);
    height_ = spinBox(this, "SpinEdit2", 100, 7000, 500, QStringLiteral("Высота"));
    height_->setSingleStep(100);
    const QString resultHint = QStringLiteral("В какой столбец вставлять результат выполнения Javascript");
    resultColumn1_ = spinBox(this, "SpinEdit3", 1, 777777777, 1);
    resultColumn1_->setToolTip(resultHint);
    resultColumn2_ = spinBox(this, "SpinEdit4", 1, 777777777, 2);
    resultColumn2_->setToolTip(resultHint);
    // 0 means every column reacts; PerformF30ItemLoad checks this.
    reactingColumn_ = spinBox(this, "SpinEdit5", 0, 77777777, 0);
    reactingColumn_->setToolTip(QStringLiteral(
        "При установке значения больше 0 браузер будет реагировать на клики по ячейкам только этого столбца"));
    script1_ = scriptEditor(this, "SynEdit1");
    script2_ = scriptEditor(this, "SynEdit2");

    // The tool row.
    stateButton_ = toolButton(this, "ToolButton4", QStringLiteral("Webbrowser State"), QStyle::SP_DialogApplyButton);
    // Starts as not loading; createBrowser updates this property together with the icon on each
    // change.
    stateButton_->setProperty("loading", false);
    editorButton_ = toolButton(this, "ToolButton7", QStringLiteral("Редактор шаблонов и Javascript (открыть/закрыть)"),
                               QStyle::SP_FileDialogDetailedView);
    editorButton_->setCheckable(true);
    auto* saveScroll = toolButton(this, "ToolButton1", QStringLiteral("Сохранить позицию скроллинга окна WEB документа"),
                                  QStyle::SP_DialogSaveButton);
    gotoScrollButton_ = toolButton(this, "ToolButton2", QStringLiteral("Перейти к сохраненной позиции скроллинга"),
                                   QStyle::SP_ArrowDown);
    // Stays disabled until saveScrollPosition has read a position.
    gotoScrollButton_->setEnabled(false);
    auto* imagesButton = toolButton(this, "ToolButton3",
                                    QStringLiteral("Вставка картинок в ячейку выбранной строки (клик для настройки, "
                                                   "наведите курсор на картинку и нажмите F6 для вставки)"),
                                    QStyle::SP_FileDialogContentsView);
    thumbnailsButton_ = named(new QPushButton(QStringLiteral("IV"), this), "Button1");
    thumbnailsButton_->setToolTip(
        QStringLiteral("Левый клик для просмотра картинок выделенного столбца, правый - для настройки и справки"));
    // The filter takes the right click to open the thumbnail settings (see eventFilter).
    thumbnailsButton_->installEventFilter(this);
    clickWithOtherButtons(thumbnailsButton_);
    auto* backTool = toolButton(this, "ToolButton8", QStringLiteral("Назад"), QStyle::SP_ArrowBack);
    auto* back = named(new QPushButton(QStringLiteral("< Назад"), this), "Button8");
    auto* forward = named(new QPushButton(QStringLiteral("Вперед >"), this), "Button9");
    auto* reload = named(new QPushButton(QStringLiteral("Обновить"), this), "Button10");
    auto* cookies = named(new QPushButton(QStringLiteral("-cookie"), this), "Button11");
    cookies->setToolTip(QStringLiteral("Удалить все cookie"));
    auto* sizeButton = named(new QPushButton(QStringLiteral("Set Window size:"), this), "Button4");
    attributeButton_ = toolButton(this, "ToolButton6",
                                  QStringLiteral("Инструмент сведения атрибутов (правый клик для настройки)"),
                                  QStyle::SP_FileDialogListView);
    attributeButton_->setCheckable(true);
    // The filter takes the right click to open the option tool settings window form4_.
    attributeButton_->installEventFilter(this);
    auto* afterburner = named(new QPushButton(QStringLiteral("Afterburner"), this), "Button12");
    afterburner->setToolTip(QStringLiteral("Поиск и добавление незаполненных характеристик товаров"));

    // Two tool rows: what the preview shows, then the page commands.
    auto* tools = new QHBoxLayout;
    for (QRadioButton* rb : modes_)
        tools->addWidget(rb);
    for (QWidget* w : std::initializer_list<QWidget*>{separator_, reactingColumn_, sizeButton, width_, height_})
        tools->addWidget(w);
    tools->addStretch();
    auto* commands = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{stateButton_, editorButton_, saveScroll, gotoScrollButton_,
                                                      imagesButton, thumbnailsButton_, attributeButton_, afterburner,
                                                      backTool, back, forward, reload, cookies})
        commands->addWidget(w);
    commands->addStretch();

    // The editor panel: templates, scripts, result columns, local prefix.
    editorPanel_ = named(new QWidget(this), "Panel2");
    auto* panel = new QGridLayout(editorPanel_);
    for (int i = 0; i < templates_.size(); ++i) {
        panel->addWidget(new QLabel(QStringLiteral("Шаблон %1").arg(i + 1), editorPanel_), i, 0);
        panel->addWidget(templates_[i], i, 1, 1, 3);
    }
    panel->addWidget(new QLabel(QStringLiteral("Локальный префикс"), editorPanel_), 5, 0);
    panel->addWidget(prefix_, 5, 1, 1, 3);
    auto* label3 = named(new QLabel(kScriptHint + QStringLiteral(" (шаблон 1)"), editorPanel_), "Label3");
    auto* label4 = named(new QLabel(kScriptHint + QStringLiteral(" (шаблон 2)"), editorPanel_), "Label4");
    label3->setWordWrap(true);
    label4->setWordWrap(true);
    panel->addWidget(label3, 6, 0, 1, 2);
    panel->addWidget(label4, 6, 2, 1, 2);
    panel->addWidget(script1_, 7, 0, 1, 2);
    panel->addWidget(script2_, 7, 2, 1, 2);
    panel->addWidget(resultColumn1_, 8, 0, 1, 2);
    panel->addWidget(resultColumn2_, 8, 2, 1, 2);
    // Hidden at start; the editor button toggles it, and NavigateF30CH1 hides it again when a page
    // is loaded.
    editorPanel_->hide();

    // The find bar.
    findBar_ = named(new QWidget(this), "Panel26");
    findText_ = named(new QLineEdit(findBar_), "Edit8");
    // The filter turns Up and Down in the find field into steps backward and forward through the
    // matches.
    findText_->installEventFilter(this);
    auto* findLayout = new QHBoxLayout(findBar_);
    findLayout->setContentsMargins(0, 0, 0, 0);
    findLayout->addWidget(new QLabel(QStringLiteral("Найти:"), findBar_));
    findLayout->addWidget(findText_);
    findBar_->hide();

    links_ = named(new QListWidget(this), "ListBox1");
    links_->setMaximumWidth(220);
    links_->hide();
    browserHost_ = named(new QWidget(this), "BrowserHost");
    auto* hostLayout = new QVBoxLayout(browserHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);

    auto* middle = new QHBoxLayout;
    middle->addWidget(links_);
    middle->addWidget(browserHost_, 1);
    auto* layout = new QVBoxLayout(this);
    // The window takes the size the user sets, even below what the tool rows would like.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addLayout(tools);
    layout->addLayout(commands);
    layout->addWidget(editorPanel_);
    layout->addWidget(findBar_);
    layout->addWidget(buildAttributePanel());
    layout->addLayout(middle, 1);

    // A link picked in the list is loaded along the same path as the first link of the cell.
    onListClick(links_, [this] { NavigateF30CH1(links_->currentItem()->text()); });
    connect(editorButton_, &QToolButton::clicked, this, [this] {
        editorPanel_->setVisible(!editorPanel_->isVisible());
        editorButton_->setChecked(editorPanel_->isVisible());
    });
    connect(saveScroll, &QToolButton::clicked, this, [this] { saveScrollPosition(); });
    connect(gotoScrollButton_, &QToolButton::clicked, this, [this] {
        // Scrolls to the position saved by saveScrollPosition; the script's result is ignored.
        if (browser_)
            browser_->runScript(QStringLiteral("window.scrollTo(%1,%2);").arg(t_F81_CACHEdXPos).arg(t_F81_CACHEdYPos),
                                [](const QVariant&) {});
    });
    // The lambda runs with form61_ as its context, so the connection ends if that window goes
    // away.
    connect(imagesButton, &QToolButton::clicked, form61_, [this] { bringForward(form61_); });
    connect(thumbnailsButton_, &QPushButton::clicked, this, guarded([this] { F30LoadSelectedImageCells(); }));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{backTool, back})
        connect(b, &QAbstractButton::clicked, this, [this] {
            if (browser_)
                browser_->back();
        });
    connect(forward, &QPushButton::clicked, this, [this] {
        if (browser_)
            browser_->forward();
    });
    connect(reload, &QPushButton::clicked, this, [this] {
        if (browser_)
            browser_->reload();
    });
    connect(cookies, &QPushButton::clicked, this, [this] {
        if (browser_)
            browser_->deleteAllCookies();
    });
    connect(sizeButton, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Each edit searches again with mode 0, which searches forward.
    connect(findText_, &QLineEdit::textChanged, this, [this] { MakeF30ChromiumFind(0); });
    connect(attributeButton_, &QToolButton::clicked, this, [this] {
        attributePanel_->setVisible(!attributePanel_->isVisible());
        attributeButton_->setChecked(attributePanel_->isVisible());
    });
    // Does nothing until linkProductTools has given a helper.
    connect(afterburner, &QPushButton::clicked, this, [this] {
        if (form58_)
            form58_->showBesidePreview(*this);
    });

    // Esc first closes the find bar; only when the bar is hidden does it close the window (see
    // escape()).
    connect(windowAction(this, "Action1", Qt::Key_Escape), &QAction::triggered, this, [this] { escape(); });
    // F2 runs the script of the current template mode.
    connect(windowAction(this, "Action2", Qt::Key_F2), &QAction::triggered, this,
            guarded([this] { Action2Execute(); }));
    // F7 lets the helper pick its preferred row.
    connect(windowAction(this, "Action4", Qt::Key_F7), &QAction::triggered, this,
            guarded([this] { Action4Execute(); }));
    connect(windowAction(this, "Action5", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            [this] { showFindBar(); });
    // F6 writes the address of the picture under the mouse.
    connect(windowAction(this, "Action6", Qt::Key_F6), &QAction::triggered, this,
            guarded([this] { Action6Execute(); }));
}

QWidget* WebPreviewWindow::buildAttributePanel()
{
    // A row of attribute commands, hidden until the attribute tool button shows it.
    attributePanel_ = named(new QWidget(this), "Panel15");
    auto* models = named(new ClickableLabel(QStringLiteral("Поиск модели"), attributePanel_), "Panel17");
    auto* read = named(new QPushButton(QStringLiteral("Получить атрибуты"), attributePanel_), "Button5");
    auto* add = named(new QPushButton(QStringLiteral("+ Добавить атрибуты"), attributePanel_), "Button6");
    auto* options = named(new ClickableLabel(QStringLiteral("Получить опции"), attributePanel_), "Panel19");
    auto* copy = named(new QPushButton(QStringLiteral("GetPropsList2"), attributePanel_), "Button7");
    // The hidden button is pressed through the "options" label, which is connected to its click
    // below.
    copy->hide();
    auto* layout = new QHBoxLayout(attributePanel_);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{models, read, add, options, copy})
        layout->addWidget(w);
    layout->addStretch();
    attributePanel_->hide();

    connect(models, &ClickableLabel::clicked, this, [this] {
        // The model list address comes from the option tool settings, with its tail trimmed. An
        // empty address loads nothing.
        const QString address = ClearStringTails(form4_->modelListAddress());
        if (!browser_ || address.isEmpty())
            return;
        // This page is recorded as asked for by no grid row.
        page_.requested(std::nullopt);
        browser_->load(QUrl::fromUserInput(address));
    });
    connect(read, &QPushButton::clicked, this, guarded([this] { readAttributeList(false); }));
    connect(add, &QPushButton::clicked, this, guarded([this] { readAttributeList(true); }));
    connect(options, &ClickableLabel::clicked, copy, &QPushButton::click);
    connect(copy, &QPushButton::clicked, this, guarded([this] { copyPageText(); }));
    return attributePanel_;
}

// Stores the two tools and wires their requests to this window. Callbacks handed to form58 hold
// self as a QPointer, so once the preview is gone they return an empty text or false instead of
// touching it.
void WebPreviewWindow::linkProductTools(CharacteristicsHelperWindow* form58, OptionToolWindow* form29)
{
    form58_ = form58;
    form29_ = form29;
    QPointer<WebPreviewWindow> self(this);
    if (form58) {
        connect(form58, &CharacteristicsHelperWindow::findInPageRequested, this, &WebPreviewWindow::startNewFind);
        // Finding is stopped only if a search is running.
        connect(form58, &CharacteristicsHelperWindow::stopFindingRequested, this, [this] {
            if (t_F30Chromium1FindingIsActive)
                StopF30ChrMainFinding();
        });
        connect(form58, &CharacteristicsHelperWindow::previewCaptionRequested, this, &QWidget::setWindowTitle);
        connect(form58, &CharacteristicsHelperWindow::selectedTextRequested, this,
                &WebPreviewWindow::requestSelectedText);
        connect(form58, &CharacteristicsHelperWindow::elementTextRequested, this, &WebPreviewWindow::Action3Execute);
        form58->setPageTextSource([self] { return self ? self->GETChromium1WebPageSourceV() : QString(); });
        form58->autoFillWindow()->setPageSource(
            [self] { return self ? self->GETChromium1HTMLSourceV() : QString(); },
            [self] { return self && self->browser_ ? self->browser_->url().toString() : QString(); });
        // pageServes also shows the refusal message when the page is not the one for that row.
        form58->autoFillWindow()->setPageCheck(
            [self](int sheet, int row) { return self && self->pageServes(sheet, row); });
    }
    if (form29) {
        // The link from the option tool is added to the address prefix set in form4_ and shown,
        // untied to any row.
        connect(form29, &OptionToolWindow::attributePageRequested, this,
                [this](const QString& link) { showAddress(form4_->addressPrefix() + link); });
    }
}

// Both conditions are needed: a linked helper, and the global flag that the constructor clears.
bool WebPreviewWindow::helperIsOn() const
{
    return form58_ && mainGridState().t_UseEmptyPropsAfterBurner;
}

// The browser is made on the first show. If the factory gives none, the show ends here and the
// next show tries again. The frame is placed only once, on the first show that has a browser.
// browserWindowOpened is emitted only when a browser exists.
void WebPreviewWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!t_WBIsCreated)
        createBrowser();
    if (!t_WBIsCreated)
        return;
    if (!t_WindowPosIsAssigned) {
        t_WindowPosIsAssigned = true;
        Button4Click();
    }
    emit browserWindowOpened();
}

void WebPreviewWindow::createBrowser()
{
    // No factory, or a factory that returns null, leaves browser_ null; every command checks for
    // that.
    browser_ = factory_ ? factory_(browserHost_) : nullptr;
    if (!browser_)
        return;
    t_WBIsCreated = true;
    browserHost_->layout()->addWidget(browser_->widget());
    // page_ learns of the change before the button shows it.
    connect(browser_, &BrowserView::loadingChanged, this, [this](bool loading) {
        page_.loadingChanged(loading);
        stateButton_->setProperty("loading", loading);
        stateButton_->setIcon(style()->standardIcon(loading ? QStyle::SP_BrowserReload : QStyle::SP_DialogApplyButton));
    });
    // A step through the history, or a load the program did not ask for, means the page on screen
    // is no longer the one the row asked for.
    connect(browser_, &BrowserView::historyMoved, this, [this] { page_.leftRow(); });
    connect(browser_, &BrowserView::loadNotAsked, this, [this] { page_.leftRow(); });
    // Returning true from this taker keeps the page's own context menu from opening (see
    // takeContextMenu).
    browser_->setContextMenuTaker([this](Qt::KeyboardModifiers modifiers) { return takeContextMenu(modifiers); });
    connect(browser_, &BrowserView::userScriptMessage, this, [this](const QString& text) {
        // A later answer counts only while the page is still the row's: the user may have stepped
        // through the history or changed the cell the page was asked from meanwhile.
        if (userRun_.stillCurrent(model_) && pageServesCurrentCell(0, 1))
            takePageMessage(text);
    });
    connect(browser_, &BrowserView::userScriptText, this, [this](const QString& text) {
        // Plain text from the user's script is shown only while its sheet and row are still
        // current.
        if (userRun_.isCurrent(model_))
            host().message(text);
    });
    connect(browser_, &BrowserView::tokenMessage, this, [this](const QString& text) {
        // A program-built page (the thumbnail page) reports only its clicks.
        const auto m = classifyPreviewMessage(text);
        if (m && m->kind == PageMessageKind::ThumbnailClick)
            F30_GETJSRESULTMULTI(m->payload);
    });
}

void WebPreviewWindow::closeEvent(QCloseEvent* event)
{
    // Closing the preview also closes the helper if it is shown.
    QWidget::closeEvent(event);
    emit browserWindowClosed();
    if (form58_ && form58_->isVisible())
        form58_->close();
}

bool WebPreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Consuming the release keeps the button from getting it, so its normal click does not fire.
    if (watched == thumbnailsButton_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        bringForward(form59_);
        return true;
    }
    if (watched == attributeButton_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        bringForward(form4_);
        return true;
    }
    if (watched == findText_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up (-1) searches backward, and Down (1) searches forward.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            MakeF30ChromiumFind(key == Qt::Key_Up ? -1 : 1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// For example, RadioButton3 gives 0 (local prefix) and RadioButton4 gives -1 (HTML). With no
// button checked, the mode is 1.
int WebPreviewWindow::displayMode() const
{
    // RadioButton1..7 are the modes 1, 2, L, HTML, 3, 4, 5.
    static constexpr int kModes[] = {1, 2, 0, -1, 3, 4, 5};
    for (int i = 0; i < modes_.size(); ++i) {
        if (modes_[i]->isChecked())
            return kModes[i];
    }
    return 1;
}

// Modes 1 to 5 use templates_[0] to [4]; for example, mode 3 uses Edit5. Modes 0 and -1 have no
// template and give null.
QLineEdit* WebPreviewWindow::modeTemplate() const
{
    const int mode = displayMode();
    return mode >= 1 ? templates_[mode - 1] : nullptr;
}

// With a reacting column set, a click in another column is ignored unless LoadAnyWay is true. The
// helper loads the row only when the click is in its key column. The cell text is cached so that a
// change of mode can show it again. cellRow_ records which page row this load belongs to.
void WebPreviewWindow::PerformF30ItemLoad(StringGrid& SG, int ARow, int ACol, bool LoadAnyWay,
                                          bool MakeSelectF58LB2Item, bool MustObtainFullData,
                                          bool OnlyUpdateLB2ViewInfo)
{
    if (!LoadAnyWay && reactingColumn_->value() != 0 && ACol != reactingColumn_->value())
        return;
    const bool helperOn = helperIsOn();
    if (helperOn && ACol == form58_->helper().t_F58KeyColumn)
        form58_->LoadRowToF58(SG, ARow, ACol, MakeSelectF58LB2Item, MustObtainFullData, OnlyUpdateLB2ViewInfo);
    t_CACHEDF30NavigateText = ClearStringTails(SG.cell(ACol, ARow));
    cellRow_ = pageRowOf(model_, model_.indexOfGrid(&SG), ACol, ARow);
    // With the helper on, the SKU taken from the cell's title is searched in the page still on
    // screen, before the new load starts.
    if (helperOn) {
        // The page shown now, before the cell's own page (if any) replaces it.
        int trust = 0;
        const QString sku = ExtractSKUFromTitle2(t_CACHEDF30NavigateText, trust, 2);
        if (!sku.isEmpty())
            startNewFind(sku);
    }
    F30C1Load(t_CACHEDF30NavigateText);
}

// In HTML mode the cell text itself is the document. In every other mode, the first link split
// from the text by the separator goes to navigation, and GetFirstAndSplitToLB is given the list as
// well.
void WebPreviewWindow::F30C1Load(const QString& text)
{
    if (!browser_)
        return;
    if (displayMode() == -1) {
        // The load under way is stopped first, so it cannot replace the HTML afterwards.
        stopLoading();
        // Cell HTML is shown as a document without its scripts.
        page_.requested(cellRow_);
        browser_->setHtml(text, false);
        return;
    }
    NavigateF30CH1(GetFirstAndSplitToLB(text, separator_->text(), links_));
}

// The current load stops even when the text is empty, so an empty cell ends the load under way and
// loads nothing new.
void WebPreviewWindow::NavigateF30CH1(const QString& text)
{
    if (!browser_)
        return;
    stopLoading();
    if (text.isEmpty())
        return;
    if (editorPanel_->isVisible()) {
        editorPanel_->hide();
        editorButton_->setChecked(false);
    }
    // In mode 0, a URL is loaded as written. Any other text becomes a path under the local prefix.
    if (displayMode() == 0) {
        if (IsURL(text)) {
            page_.requested(cellRow_);
            browser_->load(QUrl(ClearStringTails(text)));
            return;
        }
        const QString path = localAddress(text, prefix_->text());
        page_.requested(cellRow_);
        // A path already in file: form is used as it is; a plain path becomes a local-file URL.
        // The caption shows backslashes as slashes, so a\b.jpg appears as a/b.jpg.
        browser_->load(path.startsWith(u"file:", Qt::CaseInsensitive) ? QUrl(path) : QUrl::fromLocalFile(path));
        // The helper keeps the key cell's text as the caption.
        if (!helperIsOn())
            setWindowTitle(kCaption + QStringLiteral(" (") + QString(text).replace(u'\\', u'/') + u')');
        return;
    }
    QLineEdit* pattern = modeTemplate();
    // With the template empty or missing, templateAddress is given an empty pattern. An empty
    // address loads nothing, but the earlier stop has already taken effect.
    const QString address = templateAddress(pattern ? pattern->text() : QString(), text);
    if (address.isEmpty())
        return;
    if (!helperIsOn())
        setWindowTitle(kCaption + QStringLiteral(" (") + address + u')');
    page_.requested(cellRow_);
    browser_->load(QUrl(address));
}

// Callers check browser_ first, because it is used here without a check.
void WebPreviewWindow::stopLoading()
{
    browser_->stop();
    page_.stopped();
}

// An empty refusal means the page serves that sheet and row. Otherwise the refusal is shown to the
// user and false is returned.
bool WebPreviewWindow::pageServes(int sheet, int row)
{
    const QString refusal = page_.refusal(model_, sheet, row);
    if (refusal.isEmpty())
        return true;
    host().message(refusal);
    return false;
}

// If there is no active grid, or the cursor is before firstColumn or firstRow, the answer is true
// without asking page_. Example: with (2, 2) and the cursor in row 1, the answer is true.
bool WebPreviewWindow::pageServesCurrentCell(int firstColumn, int firstRow)
{
    const StringGrid* grid = model_.GETActiveStringGrid();
    return !grid || grid->col() < firstColumn || grid->row() < firstRow ||
           pageServes(model_.GETActiveDataIndex(), grid->row());
}

void WebPreviewWindow::Action2Execute()
{
    const int mode = displayMode();
    // Only modes 1 and 2 have a script and a result column.
    if (!browser_ || (mode != 1 && mode != 2))
        return;
    QString script = (mode == 1 ? script1_ : script2_)->text();
    // The mouse position is read only when the script uses one of the placeholders.
    if (script.contains(u"[CURSOR_X]") || script.contains(u"[CURSOR_Y]")) {
        const QPoint p = browser_->mousePointInPage();
        script.replace(QStringLiteral("[CURSOR_X]"), QString::number(p.x()));
        script.replace(QStringLiteral("[CURSOR_Y]"), QString::number(p.y()));
    }
    if (!pageServesCurrentCell(0, 1))
        return;
    // The user's script runs in the page's world; what it reports counts for this sheet and row only.
    userRun_ = ScriptAnswerPlace(model_);
    browser_->runUserScript(script);
}

// The count of loads is taken when the script starts. The answer is dropped if stays() is false.
// If a load came in between, the answer is dropped and kPageChanged is shown. Otherwise the page
// is checked again at answer time before the message is taken.
void WebPreviewWindow::runAnswerScript(const QString& code, std::function<bool()> stays,
                                       std::function<bool()> pageStillServes)
{
    browser_->runMessageScript(code, [this, stays = std::move(stays), pageStillServes = std::move(pageStillServes),
                                      loads = page_.loads()](const QString& text) {
        if (!stays())
            return;
        // The answer may be of the page that came since.
        if (page_.loads() != loads) {
            host().message(kPageChanged);
            return;
        }
        if (pageStillServes())
            takePageMessage(text);
    });
}

void WebPreviewWindow::runHelperScript(const QString& code)
{
    // The page is checked against the helper's place before running, and again when the answer
    // comes.
    const HelperPlace place = form58_->helper().place();
    if (!pageServes(place.sheet, place.row))
        return;
    runAnswerScript(
        code, [this, place] { return form58_ && form58_->isVisible() && form58_->helper().stillAt(place); },
        [this, place] { return pageServes(place.sheet, place.row); });
}

void WebPreviewWindow::Action6Execute()
{
    // The picture command needs the cursor at column 2, row 2 or beyond, or else no cell for the
    // check.
    if (!browser_ || !pageServesCurrentCell(2, 2))
        return;
    const QPoint p = browser_->mousePointInPage();
    runAnswerScript(QStringLiteral("var elementMouseIsOver = document.elementFromPoint(%1,%2);\n"
                                   "elementMouseIsOver.style.opacity = 0.5;\n"
                                   "alert(\"[JSRESULT6]:\" + elementMouseIsOver.src);")
                        .arg(p.x())
                        .arg(p.y()),
                    [this, place = ScriptAnswerPlace(model_)] { return place.stillCurrent(model_); },
                    [this] { return pageServesCurrentCell(2, 2); });
}

void WebPreviewWindow::Action3Execute()
{
    // On another sheet the helper says where to go; with nothing left to fill the page is not touched.
    if (!browser_ || !form58_ || !form58_->isVisible() || !form58_->helper().CheckIsCurrentF58SGOpen() ||
        !form58_->acceptsPageValues())
        return;
    const QPoint p = browser_->mousePointInPage();
    // The element under the mouse sends its text to the helper and is then marked red and bold on
    // the page.
    runHelperScript(QStringLiteral("var elementMouseIsOver = document.elementFromPoint(%1,%2);\n"
                                   "alert(\"[JSRESULT2]:\" + elementMouseIsOver.textContent);\n"
                                   "elementMouseIsOver.style.color = \"red\";\n"
                                   "elementMouseIsOver.style.fontWeight = \"900\";")
                        .arg(p.x())
                        .arg(p.y()));
}

void WebPreviewWindow::Action4Execute()
{
    // Does nothing unless the helper is on.
    if (helperIsOn())
        form58_->SelectMostPreferedRow(true);
}

void WebPreviewWindow::requestSelectedText()
{
    if (browser_ && form58_)
        runHelperScript(QStringLiteral("alert(\"[JSRESULT3]:\"+window.getSelection().toString());"));
}

// Returns true to take the right click away from the page's menu. A plain right click sends the
// element's text to the helper. Ctrl with a right click presses the helper's ToolButton7, if that
// child exists.
bool WebPreviewWindow::takeContextMenu(Qt::KeyboardModifiers modifiers)
{
    // While the helper is on a right click takes a text for it instead of the page's menu.
    if (!helperIsOn())
        return false;
    if (!(modifiers & Qt::ControlModifier))
        Action3Execute();
    else if (auto* selected = ownChild<QToolButton>(*form58_, QStringLiteral("ToolButton7")))
        selected->click();
    return true;
}

void WebPreviewWindow::showAddress(const QString& address)
{
    // The window is brought forward even when the address is empty or there is no browser.
    bringForward(this);
    if (browser_ && !address.isEmpty()) {
        stopLoading();
        // This page is recorded as asked for by no grid row.
        page_.requested(std::nullopt);
        browser_->load(QUrl::fromUserInput(address));
    }
}

void WebPreviewWindow::readAttributeList(bool append)
{
    if (!form29_)
        return;
    // The tool is shown before the HTML is read; waitForText then runs events until the text
    // arrives or the wait ends.
    showOnScreen(form29_);
    const QString html = GETChromium1HTMLSourceV();
    // The wait let events run: the tool may be gone at exit.
    if (form29_)
        form29_->readAttributePage(html, append);
}

void WebPreviewWindow::copyPageText()
{
    if (form29_)
        showOnScreen(form29_);
    // Only a text that is not empty replaces the clipboard.
    const QString text = GETChromium1WebPageSourceV();
    if (!text.isEmpty())
        host().setClipboardText(text);
}

void WebPreviewWindow::takePageMessage(const QString& text)
{
    // Messages that classifyPreviewMessage does not recognise are ignored.
    const auto m = classifyPreviewMessage(text);
    if (!m)
        return;
    switch (m->kind) {
    case PageMessageKind::ScriptResult:
        F30_GETJSDATA(m->payload);
        break;
    case PageMessageKind::Characteristic:
    case PageMessageKind::SelectedText:
        F30_GETJS2DATA(m->payload);
        break;
    case PageMessageKind::ImageAddress:
        F30_GETJS6DATA(m->payload);
        break;
    default:
        // Scroll answers are read by their own wait; thumbnail clicks come only from the thumbnail
        // page.
        break;
    }
}

void WebPreviewWindow::F30_GETJS2DATA(const QString& payload)
{
    // An element text and a selected text are written alike; the helper drops a value while it is
    // closed, its sheet is not the active one or no characteristic is selected.
    if (form58_)
        form58_->writePageValue(payload);
}

void WebPreviewWindow::F30_GETJSDATA(const QString& payload)
{
    // An empty result writes nothing, and so does a mode without a result column.
    const QString result = ClearStringTails(payload);
    const int mode = displayMode();
    // Only modes 1 and 2 have a result column.
    if (result.isEmpty() || (mode != 1 && mode != 2))
        return;
    const int col = (mode == 1 ? resultColumn1_ : resultColumn2_)->value();
    // putScriptResult fails when no data row is selected, and the user is asked to select one.
    if (!putScriptResult(model_, col, result))
        host().message(QStringLiteral("Сначала выберите нужную строку в таблице!"));
}

void WebPreviewWindow::F30_GETJS6DATA(const QString& payload)
{
    const QString src = ClearStringTails(payload);
    if (src.isEmpty())
        return;
    // An element without a src property sends the text "undefined"; it is rejected with a message.
    if (src == u"undefined") {
        host().message(QStringLiteral("Bad SRC!!!"));
        return;
    }
    // A relative src is completed against the page's address; an address that cannot be completed
    // writes nothing.
    const auto address = completeImageAddress(src, browser_ ? browser_->url().toString() : QString());
    StringGrid* grid = model_.GETActiveStringGrid();
    // Writing needs an active grid with its cursor at row 2 and column 2 or beyond.
    if (!address || !grid || grid->row() < 2 || grid->col() < 2)
        return;
    setWindowTitle(*address);
    // Only a duplicate address and a column beyond the grid get a message; the other outcomes stay
    // silent.
    switch (putImageAddress(model_, form61_->column(), *address)) {
    case ImageAddressWrite::Duplicate:
        host().message(QStringLiteral("Dup detected!!!"));
        break;
    case ImageAddressWrite::OutsideGrid:
        host().message(QStringLiteral("Столбец %1 находится за пределами таблицы!").arg(form61_->column()));
        break;
    case ImageAddressWrite::Written:
    case ImageAddressWrite::NotADataCell:
    case ImageAddressWrite::Refused:
        break;
    }
}

void WebPreviewWindow::F30LoadSelectedImageCells()
{
    StringGrid* grid = model_.GETActiveStringGrid();
    if (!browser_ || !grid)
        return;
    // A fresh token and the selected rows are recorded before the page is built, so that its later
    // clicks can be checked and mapped back.
    thumbnailToken_ = newPageToken();
    thumbnailRows_ = ListRows(model_.GETActiveDataIndex(), *grid);
    const ThumbnailPage page = buildThumbnailPage(*grid, form59_->pictureHeight(), thumbnailToken_);
    // page.rows is the number of rows actually put on the page when the selection was cut short.
    if (page.truncated)
        host().message(QStringLiteral("Слишком много картинок, выделите меньшее количество ячеек (сейчас загрузятся только %1)")
                           .arg(page.rows));
    // The token is set before the HTML, so the alerts of the new page arrive as token messages;
    // this page runs with scripts on.
    browser_->setAlertToken(thumbnailToken_);
    page_.requested(std::nullopt);
    browser_->setHtml(page.html, true);
}

void WebPreviewWindow::F30_GETJSRESULTMULTI(const QString& text)
{
    const auto click = parseThumbnailClick(text);
    if (!click)
        return;
    // A click belongs to the sheet its page was built from; after a sort or a deletion there the
    // page's row number names another product.
    StringGrid* grid = thumbnailRows_.goToGrid(model_, kPageRowsMoved);
    // A click outside the grid's bounds, or with negative indices, is ignored.
    if (!grid || click->row < 0 || click->col < 0 || click->row >= grid->rowCount() || click->col >= grid->colCount())
        return;
    // The clicked cell is selected, opened for editing, and reported through gridCellShown.
    grid->setSelection({click->col, click->row, click->col, click->row});
    enableeditcelltext(model_.editor(thumbnailRows_.sheet()), *grid);
    emit gridCellShown(click->col, click->row);
}

void WebPreviewWindow::saveScrollPosition()
{
    if (!browser_)
        return;
    // The page answers "y,x" in that order; the wait is capped at 10000 by waitForText.
    const QString answer = waitForText(
        [this](BrowserView::TextDone done) {
            browser_->runMessageScript(
                QStringLiteral("alert(\"[JSDATA][ANSWER]:\" + window.scrollY + \",\" + window.scrollX);"),
                [done](const QString& text) {
                    const auto m = classifyPreviewMessage(text);
                    if (m && m->kind == PageMessageKind::ScrollAnswer)
                        done(m->payload);
                });
        },
        10000);
    if (answer.isEmpty())
        return;
    bool yOk = false;
    bool xOk = false;
    // For example, "120,35" gives y = 120 and x = 35. Without a comma, x stays unparsed, so xOk is
    // false and the saved position resets to 0,0.
    const int comma = answer.indexOf(u',');
    const int y = answer.left(comma).toInt(&yOk);
    const int x = comma < 0 ? 0 : answer.mid(comma + 1).toInt(&xOk);
    // A failed read clears the saved position but leaves the go-to button in its last state.
    if (!yOk || !xOk) {
        t_F81_CACHEdXPos = 0;
        t_F81_CACHEdYPos = 0;
        return;
    }
    t_F81_CACHEdXPos = x;
    t_F81_CACHEdYPos = y;
    gotoScrollButton_->setEnabled(true);
    gotoScrollButton_->setToolTip(
        QStringLiteral("Перейти к сохраненной позиции скроллинга\nX: %1\nY: %2").arg(x).arg(y));
}

void WebPreviewWindow::Button4Click()
{
    // If there is no screen, a 1024×768 area is assumed.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The set size is first reduced to fit the work area; the reduced value is written back into
    // the spin edits.
    if (width_->value() > work.width())
        width_->setValue(work.width());
    if (height_->value() > work.height())
        height_->setValue(work.height());
    // The frame goes to the bottom-right corner. Example: a work area of 1920×1040 at 0,0 with a
    // 700×500 frame puts it at 1220,540.
    placeFrame(this, QRect(work.x() + work.width() - width_->value(), work.y() + work.height() - height_->value(),
                           width_->value(), height_->value()));
}

void WebPreviewWindow::showFindBar()
{
    findBar_->show();
    // The old text is selected, so typing replaces it; the search starts at once.
    findText_->selectAll();
    findText_->setFocus();
    MakeF30ChromiumFind(0);
}

void WebPreviewWindow::escape()
{
    if (findBar_->isVisible()) {
        findBar_->hide();
        StopF30ChrMainFinding();
        return;
    }
    close();
}

// -1 searches backward, and 0 or 1 search forward. An empty field neither searches nor marks the
// search as active.
void WebPreviewWindow::MakeF30ChromiumFind(int FindingMode)
{
    if (browser_ && !findText_->text().isEmpty()) {
        browser_->find(findText_->text(), FindingMode == -1);
        t_F30Chromium1FindingIsActive = true;
    }
}

void WebPreviewWindow::startNewFind(const QString& text)
{
    if (!browser_)
        return;
    // A new search of the helper's text, not a continuation of the one shown; it starts backwards.
    StopF30ChrMainFinding();
    if (text.isEmpty())
        return;
    browser_->find(text, true);
    t_F30Chromium1FindingIsActive = true;
}

void WebPreviewWindow::StopF30ChrMainFinding()
{
    t_F30Chromium1FindingIsActive = false;
    if (browser_)
        browser_->stopFinding();
}

// Returns an empty text when there is no browser, or when the wait ends with no answer.
QString WebPreviewWindow::GETChromium1HTMLSourceV()
{
    if (!browser_)
        return QString();
    return waitForText([this](BrowserView::TextDone done) { browser_->requestHtml(std::move(done)); }, 10000);
}

// The page's text, rather than its HTML, through the same bounded wait.
QString WebPreviewWindow::GETChromium1WebPageSourceV()
{
    if (!browser_)
        return QString();
    return waitForText([this](BrowserView::TextDone done) { browser_->requestText(std::move(done)); }, 10000);
}

}  // namespace korvel
