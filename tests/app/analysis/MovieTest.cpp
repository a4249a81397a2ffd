// The profile movie in the real window: "Movie..." after a one-file load,
// playback on the window's timer moving the main marker, the player bar,
// keys, the popup's saves and dialogs, and playback ending before a new
// load releases the values.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "app/analysis/TMovieForm.h"
#include "core/session/MovieModel.h"
#include "core/util/NumberFormat.h"

using namespace trendix;

namespace {

constexpr int kCells = 10;
constexpr int kRecords = 6;

// A file with one array key of ten cells and a scalar: cell i (1-based) at
// record r holds 100 r + i, the scalar 7; times 0, 0.5, ... 2.5.
std::string MakeProfiles(const test::TempDir& dir, const std::string& name = "prof.res") {
  SelvarContent c;
  c.keys.push_back({"TEMP", 1, kCells, 1, 1});
  c.keys.push_back({"PRES", 1, 1, 1, 1});
  c.title = "Profiles";
  c.records = kRecords;
  c.fill = [](int64_t r, double* rec) {
    rec[0] = 0.5 * static_cast<double>(r);
    for (int i = 1; i <= kCells; ++i) rec[i] = 100.0 * static_cast<double>(r) + i;
    rec[kCells + 1] = 7;
  };
  WriteSelvar(dir.Path(name), c);
  return dir.Path(name);
}

// The Window menu lists the movie.
bool WindowItem(TestWindow& w) {
  for (QAction* a : w.Ctx().Menu("Window")->actions())
    if (a->text() == "MovieForm") return true;
  return false;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

class MovieTest : public QObject {
  Q_OBJECT

  struct Movie {
    TestWindow& w;
    TMovieForm* form = nullptr;
    explicit Movie(TestWindow& win) : w(win) {}
    bool Open() {
      w.Action("Movie1")->trigger();
      form = w->findChild<TMovieForm*>("MovieForm");
      return form && form->isVisible();
    }
    template <class T>
    T* Find(const char* name) const {
      T* t = form->findChild<T*>(QString::fromLatin1(name));
      if (!t) qFatal("no widget %s", name);
      return t;
    }
    QToolButton* Button(const char* name) const { return Find<QToolButton>(name); }
    MovieButtons Buttons() const {
      return {Button("PrevBtn")->isEnabled(), Button("PlayBtn")->isEnabled(), Button("PauseBtn")->isEnabled(),
              Button("StopBtn")->isEnabled(), Button("NextBtn")->isEnabled()};
    }
    std::vector<double> Series() const { return form->Chart()->SeriesValues(0); }
    QAction* Popup(const char* name) const { return Find<QMenu>("PopupMenu1")->findChild<QAction*>(name); }
    void Key(QWidget* to, Qt::Key key) const { QTest::keyClick(to, key); }
  };

  // The profile file opened with its values held and the movie open.
  struct Playing {
    test::TempDir dir;
    TestWindow w;
    Movie m{w};
    bool Start() {
      w.Model().options.readMode.mode = ReadModeOption::Total;
      return w.Open(MakeProfiles(dir)) && m.Open();
    }
  };

 private slots:
  void MovieNeedsOneFileWithProfilesHeldInMemory() {
    test::TempDir dir;
    const std::string file = MakeProfiles(dir);
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Total;
    QVERIFY(!w.Action("Movie1")->isEnabled());
    // Read on demand, the values are not held: no movie.
    w.Model().options.readMode.mode = ReadModeOption::Seek;
    QVERIFY(w.Open(file));
    QVERIFY(!w.Action("Movie1")->isEnabled());
    w.Model().options.readMode.mode = ReadModeOption::Total;
    QVERIFY(w.Open(file));
    QVERIFY(w.Action("Movie1")->isEnabled());
    QVERIFY(w.Compare(file, MakeProfiles(dir, "other.res")));
    QVERIFY(!w.Action("Movie1")->isEnabled());
    // A file without array keys has no profiles.
    QVERIFY(w.Open(MakeSignals(dir, "flat.res", {"A", "B"}, [](int64_t r, int) { return double(r); })));
    QVERIFY(!w.Action("Movie1")->isEnabled());
  }

  void MovieOpensStoppedOnTheFirstProfile() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    QCOMPARE(m.form->windowTitle(), QString("MovieForm"));
    auto* list = m.Find<QListWidget>("MovieList");
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->currentRow(), 0);
    QCustomPlot* plot = m.form->Chart()->Plot();
    QCOMPARE(plot->yAxis->label(), list->item(0)->text());
    QCOMPARE(plot->xAxis->label(), QString::fromUtf8("Номер ячейки"));
    QCOMPARE(plot->xAxis->range().upper, double(kCells));
    // Stopped: the zero profile, Play and Next.
    QCOMPARE(m.Series(), std::vector<double>(kCells, 0.0));
    QCOMPARE(m.Buttons(), (MovieButtons{false, true, false, false, true}));
    QVERIFY(m.Find<QWidget>("CoolBar1")->isVisible());
    QVERIFY(m.Find<QLineEdit>("Step")->isEnabled());
    QVERIFY(m.Popup("SaveData1")->isEnabled());
    // The Window menu lists the movie while it is open.
    QVERIFY(WindowItem(w));
    m.form->close();
    QVERIFY(!WindowItem(w));
    QVERIFY(m.form->Movie().MovieValues.empty());
  }

  void PlaybackRunsOnTheTimerAndMovesTheMainMarker() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    m.Find<QSpinBox>("Delay")->setValue(0);
    m.Button("PlayBtn")->click();
    QVERIFY(!m.Find<QSlider>("TrackBar1")->isEnabled());
    QVERIFY(!m.Find<QLineEdit>("Step")->isEnabled());
    QCOMPARE(m.Buttons(), (MovieButtons{false, false, true, true, false}));
    QTRY_VERIFY(!m.form->Movie().Playing);
    // The end state at the last time point, drawn and marked.
    QCOMPARE(m.Buttons(), (MovieButtons{true, false, false, true, false}));
    QCOMPARE(m.form->Movie().MovieFrame, kRecords - 1);
    QCOMPARE(m.Find<QSlider>("TrackBar1")->value(), kRecords - 1);
    QCOMPARE(m.Find<QLabel>("StaticText1")->text(), QString("Tau = 2.500000 sec"));
    std::vector<double> last;
    for (int i = 1; i <= kCells; ++i) last.push_back(100.0 * (kRecords - 1) + i);
    QCOMPARE(m.Series(), last);
    QCOMPARE(w.Model().marker.pos.time, 2.5);
    QCOMPARE(w.Model().marker.pos.idx1, kRecords - 1);
    QVERIFY(w.Model().marker.lineShown);

    // Stop: frame 0 and the zero profile; Previous off, Play and Next on.
    m.Button("StopBtn")->click();
    QCOMPARE(m.form->Movie().MovieFrame, 0);
    QCOMPARE(m.Series(), std::vector<double>(kCells, 0.0));
    QCOMPARE(m.Buttons(), (MovieButtons{false, true, false, false, true}));
  }

  void KeysStepFramesAndToggleThePlayer() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    auto* list = m.Find<QListWidget>("MovieList");
    list->setFocus();
    m.Key(list, Qt::Key_Right);
    QCOMPARE(m.form->Movie().MovieFrame, 1);
    QCOMPARE(list->currentRow(), 0);  // the list's selection stays
    QCOMPARE(m.Series().front(), 101.0);
    QCOMPARE(w.Model().marker.pos.time, 0.5);
    m.Key(m.form->Chart(), Qt::Key_Right);
    QCOMPARE(m.form->Movie().MovieFrame, 2);
    m.Key(m.form->Chart(), Qt::Key_Left);
    QCOMPARE(m.form->Movie().MovieFrame, 1);
    // Arrows typed into the cell step stay there.
    m.Key(m.Find<QLineEdit>("Step"), Qt::Key_Left);
    QCOMPARE(m.form->Movie().MovieFrame, 1);
    // Space plays, and pauses again.
    m.Find<QSpinBox>("Delay")->setValue(250);
    m.Key(m.form->Chart(), Qt::Key_Space);
    QVERIFY(m.form->Movie().Playing);
    m.Key(m.form->Chart(), Qt::Key_Space);
    QVERIFY(!m.form->Movie().Playing);
    QCOMPARE(m.Buttons().play, true);
    QVERIFY(!m.form->findChild<QTimer*>("MovieTimer")->isActive());
  }

  void ANewLoadStopsPlaybackFirstAndPreparesTheNewFile() {
    test::TempDir dir;
    TestWindow w;
    w.Model().options.readMode.mode = ReadModeOption::Total;
    const std::string file = MakeProfiles(dir);
    QVERIFY(w.Open(file));
    Movie m(w);
    QVERIFY(m.Open());
    m.Find<QSpinBox>("Delay")->setValue(250);
    m.Button("PlayBtn")->click();
    QVERIFY(m.form->Movie().Playing);
    // Releasing the values is what stops it, whoever does it: by the time
    // the data goes, the movie has let go of it.
    int releases = 0;
    bool heldAtRelease = false;
    QObject::connect(&w.Ctx(), &AppContext::releasing, m.form, [&] {
      ++releases;
      heldAtRelease |= m.form->Movie().Playing || m.form->Movie().Data() != nullptr;
    });
    QVERIFY(w.Open(file));
    QVERIFY(releases > 0);
    QVERIFY(!heldAtRelease);
    QVERIFY(!m.form->findChild<QTimer*>("MovieTimer")->isActive());
    QVERIFY(!m.form->Movie().Playing);
    // Still shown, on the new data, stopped.
    QVERIFY(m.form->isVisible());
    QCOMPARE(m.form->Movie().Data(), w.Model().Session());
    QCOMPARE(m.Buttons(), (MovieButtons{false, true, false, false, true}));
    // A file without profiles takes the window and its menu item away.
    QVERIFY(w.Open(MakeSignals(dir, "flat.res", {"A"}, [](int64_t r, int) { return double(r); })));
    QVERIFY(!m.form->isVisible());
    QVERIFY(!WindowItem(w));
    QCOMPARE(m.form->Movie().Data(), nullptr);
  }

  void SaveDataWritesTheFrameTableThroughTheSaveFlow() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    m.Button("NextBtn")->click();
    const QString target = QString::fromStdString(dir.Path("frame"));
    w.prompts->saveAnswers.push_back({target, 2});
    m.Popup("SaveData1")->trigger();
    QCOMPARE(w.prompts->saveFilters.back(), 2);  // "*.txt" preselected
    QCOMPARE(w.prompts->saveProposed.back(), QString::fromStdString(m.form->Movie().ProfileStem(0) + "_0.5sec"));
    const std::string text = ReadText(dir.Path("frame.txt"));
    std::vector<double> values;
    for (int i = 1; i <= kCells; ++i) values.push_back(100.0 + i);
    QCOMPARE(text, MovieTableText(0.5, values, "1.0"));
    QVERIFY(text.rfind("  Tau =     0.500000\r\n# Cell         Par\r\n   1  ", 0) == 0);

    // An existing file is replaced only after Yes; the cell step goes into the first column.
    m.Find<QLineEdit>("Step")->setText("0.5");
    w.prompts->saveAnswers.push_back({target + ".txt", 2});
    w.prompts->confirms.push_back(false);
    w.prompts->saveAnswers.push_back({target + ".txt", 2});
    w.prompts->confirms.push_back(true);
    m.Popup("SaveData1")->trigger();
    QCOMPARE(w.prompts->questions.size(), 2);
    QVERIFY(w.prompts->questions.front().startsWith("Do you really want to rewrite existing file "));
    QCOMPARE(ReadText(dir.Path("frame.txt")), MovieTableText(0.5, values, "0.5"));
  }

  void SavePlotWritesThePictureStraightIntoTheTarget() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    w.prompts->saveAnswers.push_back({QString::fromStdString(dir.Path("pic")), 2});
    m.Popup("SavePlot1")->trigger();
    const std::string png = ReadText(dir.Path("pic.png"));
    QVERIFY(png.size() > 8);
    QCOMPARE(png.substr(1, 3), std::string("PNG"));
    QCOMPARE(dir.Files().size(), size_t{2});  // the data file and the picture: no scratch files
  }

  void PrintPutsTheFrameOnOnePage() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    m.Button("NextBtn")->click();
    const QSize size = m.form->size();
    const QString pdf = QString::fromStdString(dir.Path("frame.pdf"));
    w.prompts->printFile = pdf;
    w.prompts->dialogScripts.push_back([](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("Printer Settings"));
      d.findChild<QRadioButton*>("OrientAlbum")->click();
      d.findChild<QPushButton*>("Button1")->click();
    });
    m.Popup("MovPrint")->trigger();
    QCOMPARE(w.prompts->printOrientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
    const std::string bytes = ReadText(pdf.toStdString());
    QVERIFY(bytes.rfind("%PDF", 0) == 0);
    QVERIFY(bytes.find("/Count 1") != std::string::npos);
    QCOMPARE(m.form->size(), size);  // no window resized for the printout
    QVERIFY(w.messages.isEmpty());
  }

  void AxisDialogAppliesOnOkAndCancelChangesNothing() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    QCustomPlot* plot = m.form->Chart()->Plot();
    const QCPRange before = plot->yAxis->range();
    const double movieMax = m.form->Movie().MovieMax;
    auto typeLimits = [](QDialog& d, const char* lo, const char* hi) {
      auto* mn = d.findChild<QLineEdit*>("AxMin");
      auto* mx = d.findChild<QLineEdit*>("AxMax");
      QVERIFY(mn->isEnabled());
      mn->setText(lo);
      mx->setText(hi);
      emit mn->textEdited(lo);
      d.findChild<QLineEdit*>("RichEdit1")->setText("Temperature");
    };
    // Cancelled after typing: the movie keeps its limits and title.
    w.prompts->dialogScripts.push_back([&](QDialog& d) {
      typeLimits(d, "-5", "900");
      d.reject();
    });
    m.Popup("YAxisSettings1")->trigger();
    QCOMPARE(plot->yAxis->range().upper, before.upper);
    QCOMPARE(m.form->Movie().MovieMax, movieMax);
    QVERIFY(plot->yAxis->label() != "Temperature");
    // A maximum below the minimum keeps the dialog open with the message.
    w.prompts->dialogScripts.push_back([&](QDialog& d) {
      typeLimits(d, "10", "5");
      d.findChild<QPushButton*>("AxOkBtn")->click();
      QVERIFY(d.result() != QDialog::Accepted);
      typeLimits(d, "-5", "900");
      d.findChild<QPushButton*>("AxOkBtn")->click();
    });
    m.Popup("YAxisSettings1")->trigger();
    QCOMPARE(w.messages.back(), QString("Maximum value <= Minimum value"));
    QCOMPARE(plot->yAxis->range().lower, -5.0);
    QCOMPARE(plot->yAxis->range().upper, 900.0);
    QCOMPARE(plot->yAxis->label(), QString("Temperature"));
    QCOMPARE(m.form->Movie().MovieMax, 900.0);
    // The X dialog shows the limits but does not let them be typed.
    w.prompts->dialogScripts.push_back([&](QDialog& d) {
      QCOMPARE(d.windowTitle(), QString("X-Axis Settings"));
      QVERIFY(!d.findChild<QLineEdit*>("AxMin")->isEnabled());
      d.reject();
    });
    m.Popup("XAxisSettings1")->trigger();
  }

  void LegendDialogTakesTheRowTextWhileTheTitleIsHidden() {
    Playing p;
    QVERIFY(p.Start());
    auto& [dir, w, m] = p;
    w.prompts->dialogScripts.push_back([&](QDialog& d) {
      QCOMPARE(d.objectName(), QString("MovLegForm"));
      d.findChild<QCheckBox*>("TitleVis")->setChecked(false);
      d.findChild<QTableWidget*>("LegRows")->item(0, 0)->setText("cells at t");
      d.findChild<QLineEdit*>("Edit1")->setText("12x");
      d.findChild<QPushButton*>("Button2")->click();  // refused: the position is not a number
      QVERIFY(d.result() != QDialog::Accepted);
      d.findChild<QLineEdit*>("Edit1")->setText("120");
      d.findChild<QPushButton*>("Button2")->click();
    });
    m.Popup("LegSet")->trigger();
    QCOMPARE(w.messages.back(), QString("Check Left or Top position format."));
    QCOMPARE(m.form->Chart()->Plot()->graph(0)->name(), QString("cells at t"));
    QCOMPARE(m.form->Movie().Legend.left, 120);
    QVERIFY(m.form->Chart()->Plot()->legend->visible());
    // Cancel leaves it as it is.
    w.prompts->dialogScripts.push_back([&](QDialog& d) {
      d.findChild<QTableWidget*>("LegRows")->item(0, 0)->setText("other");
      d.reject();
    });
    m.Popup("LegSet")->trigger();
    QCOMPARE(m.form->Chart()->Plot()->graph(0)->name(), QString("cells at t"));
  }
};

QTEST_MAIN(MovieTest)
#include "MovieTest.moc"
