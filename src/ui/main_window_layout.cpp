// Building the main window: every control with its name, place and the
// state it has before the show handler runs. Captions come from the text
// tables; the show handler sets those it owns.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdint>

#include "text/format_text.h"
#include "text/window_texts.h"
#include "ui/control_text.h"
#include "ui/gauge_layout.h"
#include "ui/gauge_widget.h"
#include "ui/log_memo.h"
#include "ui/main_window.h"
#include "ui/memory_view_model.h"
#include "ui/place_control.h"
#include "ui/radio_group.h"

namespace {

constexpr int kClientWidth = 917;
constexpr int kClientHeight = 587;
constexpr int kToolbarHeight = 41;
constexpr int kStatusBarHeight = 22;
constexpr int kStatusPanelWidths[] = {180, 180, 300};

// Sets the range before the value because a value outside the spin box's current range is clamped.
// With Qt's default range of 0 to 99, setting SpinEditIn's 510 first would leave 99. Every spin
// box placed this way is 90 by 22 pixels.
QSpinBox* PlaceSpin(QWidget* parent, const char* name, int x, int y, int min, int max, int step, int value) {
  auto* spin = Place<QSpinBox>(parent, name, x, y, 90, 22);
  spin->setRange(min, max);
  spin->setSingleStep(step);
  spin->setValue(value);
  return spin;
}

// The maximum length caps what the operator can type. For example, SNEdit1 and AddrEdit take up to
// 10 characters, while GainEdit and EditDevAdr take 4.
QLineEdit* PlaceEdit(QWidget* parent, const char* name, int x, int y, int w, int maxLength) {
  auto* edit = Place<QLineEdit>(parent, name, x, y, w, 22);
  edit->setMaxLength(maxLength);
  return edit;
}

// The tab is added with an empty caption. The page's object name is what later code uses to find
// it.
QWidget* AddPage(QTabWidget* tabs, const char* name) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  tabs->addTab(page, QString());
  return page;
}

// Widened where the widest sum of the panel's format needs it in the panel's
// font: each of a sum's eight digits may be any hex digit.
void FitChecksumPanel(QLabel& panel, TTextFormat<std::uint32_t> format) {
  // Starts from the panel's current fixed width, so the panel can only grow. Each step multiplies
  // one hex digit by 0x11111111 to get eight copies of it: 10 gives 0xAAAAAAAA and 15 gives
  // 0xFFFFFFFF, which still fits in 32 bits. The widest of the sixteen sample texts sets the
  // width.
  int width = panel.width();
  for (std::uint32_t digit = 0; digit < 16; ++digit) {
    panel.setText(QString::fromStdString(FormatText(format, digit * 0x11111111u)));
    width = std::max(width, panel.sizeHint().width());
  }
  // The sample sum is cleared so that no checksum shows before any data has been summed.
  panel.clear();
  panel.setFixedWidth(width);
}

// The menu items come from a text table. An item gets a shortcut only when its shortcut text has a
// first character. Hidden items are still created and named, only not shown. A separator follows
// any item marked for one.
QMenu* BuildMenu(QMenu* menu, const TMenuText& text) {
  menu->setObjectName(QString::fromLatin1(text.Name));
  for (const TMenuItemText& item : text.Items) {
    QAction* action = menu->addAction(QString::fromUtf8(item.Caption));
    action->setObjectName(QString::fromLatin1(item.Name));
    if (*item.Shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(item.Shortcut)));
    action->setVisible(!item.Hidden);
    if (item.SeparatorAfter) menu->addSeparator();
  }
  return menu;
}

}  // namespace

// The central widget is 917 by 565 pixels (587 minus the 22-pixel status bar). The status bar
// takes the remaining height of the 587 below the menu bar.
void TGenMFrmARM::CreateControls() {
  auto* client = new QWidget(this);
  client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
  setCentralWidget(client);

  PanelBtns = Place<QWidget>(client, "PanelBtns", 0, 0, kClientWidth, kToolbarHeight);
  // The page control starts under the 41-pixel toolbar and ends at 556, inside the 565-pixel
  // client.
  ViewPageCtrl = Place<QTabWidget>(client, "ViewPageCtrl", 0, kToolbarHeight, 914, 515);
  ChipSett = AddPage(ViewPageCtrl, "ChipSett");
  TabSheetFlash = AddPage(ViewPageCtrl, "TabSheetFlash");
  TabSheetEEP = AddPage(ViewPageCtrl, "TabSheetEEP");

  // The toolbar must exist before anything looks up SpdBtnWrtOPB. The tab pages are the parents of
  // the groups and viewers, so they come first. The layout captions are applied last, after the
  // menus and status bar, so that every control the captions name already exists.
  CreateToolbar();
  CreateChipGroup(ChipSett);
  CreateConfigGroup(ChipSett);
  CreateCommunicationGroup(ChipSett);
  CreateLogColumn(ChipSett);
  // Each call creates the viewer's model and stores it, through the reference parameter, in
  // hexViewerModel_ or eepViewerModel_. HexViewerModel() and EepViewerModel() return those
  // pointers.
  HexViewer = CreateViewer(TabSheetFlash, "HexViewer", hexViewerModel_);
  EEPDataView = CreateViewer(TabSheetEEP, "EEPDataView", eepViewerModel_);
  PopupMenuOTP = BuildMenu(new QMenu(this), kEepPopupMenu);
  EEPDataView->setContextMenuPolicy(Qt::CustomContextMenu);
  // For a table view, the context-menu request gives its position in viewport coordinates. That is
  // why the point is mapped to the screen through the viewport before the menu pops up.
  connect(EEPDataView, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenuOTP->popup(EEPDataView->viewport()->mapToGlobal(at)); });
  CreateMenus();
  CreateStatusBar();
  ApplyLayoutTexts();

  // Timer1 ticks every 10 ms and starts at once. Timer2 gets its 50 ms interval here but is not
  // started.
  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setTimerType(Qt::PreciseTimer);
  Timer1->setInterval(10);
  Timer1->start();
  Timer2 = new QTimer(this);
  Timer2->setObjectName("Timer2");
  Timer2->setTimerType(Qt::PreciseTimer);
  Timer2->setInterval(50);
}

// One auto-raised button is created per entry of kToolbarButtons, in table order, each named after
// its entry. The trailing stretch keeps the buttons packed to the left.
void TGenMFrmARM::CreateToolbar() {
  auto* row = new QHBoxLayout(PanelBtns);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(2);
  for (const TToolButtonText& text : kToolbarButtons) {
    auto* button = new QToolButton(PanelBtns);
    button->setObjectName(QString::fromLatin1(text.Name));
    button->setAutoRaise(true);
    // Speed buttons never hold the focus: a blank or Return typed after Tab
    // would press one as well as start auto-programming.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(QString::fromUtf8(text.Hint));
    button->setMinimumSize(76, 36);
    row->addWidget(button);
  }
  row->addStretch();
  // The option-bytes button is found among the buttons just made, by the name its table entry gave
  // it.
  SpdBtnWrtOPB = PanelBtns->findChild<QToolButton*>("SpdBtnWrtOPB");
  SpdBtnWrtOPB->hide();  // a family adapter shows it
}

void TGenMFrmARM::CreateMenus() {
  menuBar()->setObjectName("MainMenu1");
  // A main-menu entry with no items becomes a plain action on the menu bar. Any other entry
  // becomes a drop-down menu.
  for (const TMenuText& text : kMainMenu) {
    if (text.Items.empty()) {
      menuBar()->addAction(QString::fromUtf8(text.Caption))->setObjectName(QString::fromLatin1(text.Name));
    } else {
      BuildMenu(menuBar()->addMenu(QString::fromUtf8(text.Caption)), text);
    }
  }
}

void TGenMFrmARM::CreateChipGroup(QWidget* page) {
  auto* group = Place<QGroupBox>(page, "GroupBoxChip", 0, 0, 353, 177);
  Place<QLabel>(group, "LabelMcu", 8, 22, 72, 18);
  MCUNameEdit = Place<QLineEdit>(group, "MCUNameEdit", 80, 20, 228, 22);
  MCUNameEdit->setReadOnly(true);
  DevButton = Place<QPushButton>(group, "DevButton", 312, 19, 32, 24);
  // The chip's sizes take the whole row after a short caption.
  Place<QLabel>(group, "LabelCpInf", 8, 48, 64, 18);
  DpCpInfX = Place<QLabel>(group, "DpCpInfX", 72, 48, 276, 18);

  // The voltage group starts on its second item (index 1). The speed group and the interface group
  // start on their first.
  RadioGpVolt = Place<TRadioGroup>(group, "RadioGpVolt", 8, 70, 96, 60);
  RadioGpVolt->SetItems(kVoltageItems);
  RadioGpVolt->SetItemIndex(1);
  RadioGrpSpdF = Place<TRadioGroup>(group, "RadioGrpSpdF", 110, 70, 128, 60);
  RadioGrpSpdF->SetItems(kSpeedItems);
  RadioGrpSpdF->SetItemIndex(0);
  RadioGroupPIF = Place<TRadioGroup>(group, "RadioGroupPIF", 244, 70, 100, 60);
  RadioGroupPIF->SetItems(kInterfaceItems);
  RadioGroupPIF->SetItemIndex(0);
  RadioGroupPIF->hide();  // shown for the MR88F family only

  // The EEP boxes show for chips with EEP, the option controls when the
  // chip's family has options: none of them before a chip is chosen.
  ChkBoxErsEEP = Place<QCheckBox>(group, "ChkBoxErsEEP", 8, 134, 160, 18);
  ChkBoxPrgEEP = Place<QCheckBox>(group, "ChkBoxPrgEEP", 8, 154, 160, 18);
  CheckBoxOpt = Place<QCheckBox>(group, "CheckBoxOpt", 176, 134, 168, 18);
  BtnOptionCfg = Place<QPushButton>(group, "BtnOptionCfg", 176, 151, 120, 23);
  for (QWidget* chipDependent : {static_cast<QWidget*>(ChkBoxErsEEP), static_cast<QWidget*>(ChkBoxPrgEEP),
                                 static_cast<QWidget*>(CheckBoxOpt), static_cast<QWidget*>(BtnOptionCfg)})
    chipDependent->hide();
}

// The configuration group sits at y 186, just below the chip group (0 to 177). Its three tab pages
// are built in order: the number/detect page, the S/N page, then the control page.
void TGenMFrmARM::CreateConfigGroup(QWidget* page) {
  auto* group = Place<QGroupBox>(page, "GroupBoxCfg", 0, 186, 353, 228);
  PageControlSet = Place<QTabWidget>(group, "PageControlSet", 6, 18, 341, 204);

  QWidget* cp = AddPage(PageControlSet, "TabSheetCP");
  ChkBoxAuto = Place<QCheckBox>(cp, "ChkBoxAuto", 8, 8, 160, 20);
  ChkBoxBlkEr = Place<QCheckBox>(cp, "ChkBoxBlkEr", 176, 8, 150, 20);
  Place<QLabel>(cp, "LabelTimIn", 8, 36, 180, 18);
  // SpinEditIn runs from 300 to 1500 in steps of 30, starting at 510. SpinEditOut shares the same
  // step and start but goes up to 2000.
  SpinEditIn = PlaceSpin(cp, "SpinEditIn", 196, 34, 300, 1500, 30, 510);
  Place<QLabel>(cp, "LabelTimOut", 8, 62, 180, 18);
  SpinEditOut = PlaceSpin(cp, "SpinEditOut", 196, 60, 300, 2000, 30, 510);
  ChkBoxCpErsM = Place<QCheckBox>(cp, "ChkBoxCpErsM", 8, 88, 180, 20);
  ChkBoxCpErsM->setChecked(true);
  ChkBoxRunSHT = Place<QCheckBox>(cp, "ChkBoxRunSHT", 8, 114, 180, 20);
  SpinEditRTM = PlaceSpin(cp, "SpinEditRTM", 196, 112, 100, 2000, 10, 500);
  CheckBoxCtrl = Place<QCheckBox>(cp, "CheckBoxCtrl", 8, 140, 152, 20);
  Place<QLabel>(cp, "LabelMaxNum", 160, 142, 78, 18);
  // SpinEditNum's maximum is 999,999,999, so it is widened from PlaceSpin's 90 pixels to 96. It
  // starts disabled at 0.
  SpinEditNum = PlaceSpin(cp, "SpinEditNum", 238, 138, 0, 999'999'999, 100, 0);
  SpinEditNum->resize(96, 22);
  SpinEditNum->setEnabled(false);

  QWidget* sn = AddPage(PageControlSet, "TabSheetSN");
  CheckBoxSN = Place<QCheckBox>(sn, "CheckBoxSN", 8, 8, 150, 20);
  SNOrderChk = Place<QCheckBox>(sn, "SNOrderChk", 170, 8, 160, 20);
  // The ordering box starts ticked but disabled. The online-S/N box also starts disabled.
  SNOrderChk->setChecked(true);
  SNOrderChk->setEnabled(false);
  ChkBoxPCSN = Place<QCheckBox>(sn, "ChkBoxPCSN", 8, 32, 150, 20);
  ChkBoxPCSN->setEnabled(false);
  ChkBoxSNDP = Place<QCheckBox>(sn, "ChkBoxSNDP", 170, 32, 160, 20);
  Place<QLabel>(sn, "LabelSNC", 8, 64, 90, 18);
  SNEdit1 = PlaceEdit(sn, "SNEdit1", 100, 62, 120, 10);
  Place<QLabel>(sn, "LabelSnGain", 8, 92, 90, 18);
  GainEdit = PlaceEdit(sn, "GainEdit", 100, 90, 60, 4);
  Place<QLabel>(sn, "LabelSNAddr", 8, 120, 90, 18);
  AddrEdit = PlaceEdit(sn, "AddrEdit", 100, 118, 120, 10);
  // The S/N, gain and address fields start disabled.
  for (QLineEdit* edit : {SNEdit1, GainEdit, AddrEdit}) edit->setEnabled(false);
  ButtonCfgSN = Place<QPushButton>(sn, "ButtonCfgSN", 228, 116, 100, 26);

  // The power times beside the reset group, each caption above its field, so
  // the two long check boxes below have the page's whole width.
  QWidget* sg = AddPage(PageControlSet, "TabSheetSG");
  // Both power-time spin boxes run from 10 to 2000 in steps of 10, starting at 100.
  RadioGrpRST = Place<TRadioGroup>(sg, "RadioGrpRST", 8, 4, 150, 84);
  Place<QLabel>(sg, "LabelPowUp", 166, 6, 165, 18);
  SpinEditVddTim = PlaceSpin(sg, "SpinEditVddTim", 166, 24, 10, 2000, 10, 100);
  Place<QLabel>(sg, "LabelPowDW", 166, 50, 165, 18);
  SpinEditPWDTim = PlaceSpin(sg, "SpinEditPWDTim", 166, 68, 10, 2000, 10, 100);
  CheckBoxRun = Place<QCheckBox>(sg, "CheckBoxRun", 8, 94, 320, 20);
  ChkBoxVDD = Place<QCheckBox>(sg, "ChkBoxVDD", 8, 118, 320, 20);
  ChkBoxVDD->setChecked(true);
  // The device-address caption and field are created hidden.
  LabelDEVA = Place<QLabel>(sg, "LabelDEVA", 8, 148, 140, 18);
  EditDevAdr = PlaceEdit(sg, "EditDevAdr", 150, 146, 60, 4);
  LabelDEVA->hide();
  EditDevAdr->hide();
}

void TGenMFrmARM::CreateCommunicationGroup(QWidget* page) {
  // The communication group sits at y 422 and ends at 483, below the configuration group (186 to
  // 414).
  auto* group = Place<QGroupBox>(page, "GroupBoxCom", 0, 422, 353, 61);
  Place<QLabel>(group, "LabelSelDev", 8, 28, 90, 18);
  ComboBoxCOM = Place<TElidedComboBox>(group, "ComboBoxCOM", 98, 25, 130, 24);
  BitBtnFindDev = Place<QPushButton>(group, "BitBtnFindDev", 236, 23, 108, 28);
}

void TGenMFrmARM::CreateLogColumn(QWidget* page) {
  // The info panel and memo sit at kGaugeLeft with the gauges' width, so the log column lines up
  // with the gauges.
  InfoPanel = Place<QLabel>(page, "InfoPanel", kGaugeLeft, 0, kGaugeWidth, 25);
  InfoPanel->setFrameShape(QFrame::Panel);
  InfoPanel->setFrameShadow(QFrame::Sunken);
  InfoPanel->setAlignment(Qt::AlignCenter);
  InfoPanel->setStyleSheet("color: red; font-weight: bold;");

  InfoMemo = Place<TLogMemo>(page, "InfoMemo", kGaugeLeft, kInfoMemoTop, kGaugeWidth, 436);
  InfoMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PopupMenu2 = BuildMenu(new QMenu(this), kLogPopupMenu);
  InfoMemo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(InfoMemo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { PopupMenu2->popup(InfoMemo->mapToGlobal(at)); });

  // Each gauge is named from its index plus one, so index 0 becomes "Gauge1" and index 9
  // "Gauge10". All of them are placed at the same spot, at y 466.
  for (int ch = 0; ch < kProgrammerMax; ++ch) {
    const QByteArray name = "Gauge" + QByteArray::number(ch + 1);
    Gauges[ch] = Place<TGaugeWidget>(page, name.constData(), kGaugeLeft, 466, kGaugeWidth, kGaugeHeight);
    Gauges[ch]->hide();  // start-up shows those in use
  }
}

QTableView* TGenMFrmARM::CreateViewer(QWidget* page, const char* name, TMemoryViewModel*& model) {
  // The layout makes the view fill its whole tab page. The model is parented to the view.
  auto* view = new QTableView(page);
  view->setObjectName(QString::fromLatin1(name));
  auto* fill = new QHBoxLayout(page);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(view);
  model = new TMemoryViewModel(view);
  view->setModel(model);
  // A fixed-pitch font small enough for "0x00000000" in the 73-pixel address column.
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPixelSize(11);
  view->setFont(font);
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideNone);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The row header is hidden. Rows are fixed at 20 pixels and columns default to 25, and neither
  // header can be resized by dragging.
  view->verticalHeader()->hide();
  view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->verticalHeader()->setDefaultSectionSize(20);
  view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  view->horizontalHeader()->setDefaultSectionSize(25);
  view->horizontalHeader()->setMinimumSectionSize(20);
  return view;
}

void TGenMFrmARM::CreateStatusBar() {
  statusBar()->setObjectName("StatusBar1");
  statusBar()->setSizeGripEnabled(false);
  statusBar()->setFixedHeight(kStatusBarHeight);
  // The three panels take their fixed widths in order: 180, 180 and 300 pixels. Panel 2 is where a
  // freshly loaded file's path appears, and a path too long for it shows elided. The two checksum
  // panels are then widened as far as their widest sum needs.
  for (std::size_t i = 0; i < StatusPanels.size(); ++i) {
    StatusPanels[i] = new TElidedLabel(statusBar());
    StatusPanels[i]->setFrameShape(QFrame::Panel);
    StatusPanels[i]->setFrameShadow(QFrame::Sunken);
    StatusPanels[i]->setFixedWidth(kStatusPanelWidths[i]);
    statusBar()->addWidget(StatusPanels[i]);
  }
  FitChecksumPanel(*StatusPanels[0], TTextId::FileChecksumPanelFormat);
  FitChecksumPanel(*StatusPanels[1], TTextId::ChipChecksumPanelFormat);
}

void TGenMFrmARM::ApplyLayoutTexts() {
  // Each caption in kLayoutCaptions is set on the control with that caption's name.
  for (const TControlText& text : kLayoutCaptions) SetControlText(*this, text.Name, QString::fromUtf8(text.Text));
}

// The window's fixed size: the client area below the menu bar is 917 x 587.
void TGenMFrmARM::FixWindowSize() {
  // The height is the menu bar's preferred height plus 587. For example, a 21-pixel menu bar gives
  // a window 608 pixels tall and 917 wide.
  setFixedSize(kClientWidth, menuBar()->sizeHint().height() + kClientHeight);
}
