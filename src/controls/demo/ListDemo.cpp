/*
 * Builds a demo window with two report lists and prints the first one to a PDF file. The first
 * list holds sample rows whose cells carry each editing kind, and the second has columns only. The
 * filled list gets an object name so PrintToPdf can find it again in the window that Window
 * returned. The column enumeration doubles as the column index in every cell call.
 */
#include "controls/demo/ListDemo.h"

#include "controls/CCustomDialog.h"
#include "controls/CCustomListCtrl.h"
#include "controls/CCustomStatic.h"
#include "controls/CPrintListCtrl.h"
#include "platform/PrintService.h"

namespace {

constexpr const char* kFilledName = "filledList";

enum Column { kTask, kPriority, kNote, kCount, kWeight, kUnit, kServings };

// A row's unit value indexes this list, so 1 selects "kg" and 3 selects "l".
const QStringList kUnits = {QStringLiteral("g"), QStringLiteral("kg"),  QStringLiteral("ml"),
                            QStringLiteral("l"), QStringLiteral("cup"), QStringLiteral("tbsp")};
// Six labels, the same count as the 0 to 5 bounds given to SetCellSpin.
const QStringList kServingLabels = {QStringLiteral("one"),   QStringLiteral("two"),
                                    QStringLiteral("three"), QStringLiteral("four"),
                                    QStringLiteral("five"),  QStringLiteral("six")};

void Fill(CCustomListCtrl& list)
{
    list.SetCheckBoxes(true);
    list.SetFullRowSelect(true);
    list.InsertColumn(kTask, QStringLiteral("Task"), 150);
    list.InsertColumn(kPriority, QStringLiteral("Priority"), 80);
    list.InsertColumn(kNote, QStringLiteral("Note"), 130);
    list.InsertColumn(kCount, QStringLiteral("Count"), 60, Qt::AlignRight);
    list.InsertColumn(kWeight, QStringLiteral("Weight"), 70, Qt::AlignRight);
    list.InsertColumn(kUnit, QStringLiteral("Unit"), 70);
    list.InsertColumn(kServings, QStringLiteral("Servings"), 110, Qt::AlignHCenter);
    const struct
    {
        const char* task;
        const char* priority;
        bool done;
        const char* note;
        int count;
        double weight;
        int unit;
        int servings;
    } rows[] = {
        {"Buy flour", "Important", false, "wholemeal", 2, 1.5, 1, 3},
        {"Call the doctor", "Important", true, "before noon", 1, 0, 0, 0},
        {"Water the plants", "Normal", false, "balcony too", 3, 2.25, 3, 1},
        {"Bake bread", "Normal", true, "rye", 1, 0.75, 1, 5},
        {"Walk to the lake", "Low", false, "", 0, 0, 0, 0},
        {"Write to Anna", "Important", false, "birthday", 1, 0, 0, 2},
        {"Tidy the desk", "Low", false, "", 0, 0, 0, 0},
    };
    // Rows are inserted in table order, so the loop counter is also the row index that each later
    // cell call names.
    int row = 0;
    for (const auto& r : rows) {
        list.InsertRow(row, QString::fromLatin1(r.task));
        list.SetCellText(row, kPriority, QString::fromLatin1(r.priority));
        list.SetCheck(row, r.done);
        // SetCellEdit takes the column before the row, while SetCellCombo and SetCellSpin take the
        // row before the column.
        list.SetCellEdit(kNote, row, false, false, QString::fromLatin1(r.note));
        list.SetCellEdit(kCount, row, true, false, QString::number(r.count));
        // Weights are written with two decimals, so 1.5 becomes "1.50" and 0 becomes "0.00".
        list.SetCellEdit(kWeight, row, false, true, QString::number(r.weight, 'f', 2));
        list.SetCellCombo(r.unit, kUnits, row, kUnit);
        list.SetCellSpin(0, r.servings, row, kServings, kServingLabels, 0, 5);
        // Each row's value is its starting index.
        list.SetRowValue(row, row);
        ++row;
    }
    // Selects the third row, "Water the plants".
    list.SelectRow(2);
}

} // namespace

std::unique_ptr<QWidget> ListDemo::Window()
{
    auto window = std::make_unique<CCustomDialog>(0, SkinBackground::kBackAll, nullptr, true);
    window->setWindowTitle(QStringLiteral("Lists"));
    window->resize(760, 470);

    auto* title = new CCustomStatic(QStringLiteral("Planned items"), window.get());
    title->setGeometry(12, 10, 300, 18);
    auto* filled = new CCustomListCtrl(window.get());
    filled->setObjectName(QString::fromLatin1(kFilledName));
    filled->setGeometry(12, 30, 736, 220);
    Fill(*filled);

    auto* none = new CCustomStatic(QStringLiteral("Shopping list"), window.get());
    none->setGeometry(12, 262, 300, 18);
    auto* empty = new CCustomListCtrl(window.get());
    empty->setGeometry(12, 282, 736, 170);
    empty->InsertColumn(0, QStringLiteral("Ingredient"), 200);
    empty->InsertColumn(1, QStringLiteral("Amount"), 100, Qt::AlignRight);
    empty->InsertColumn(2, QStringLiteral("Unit"), 100);
    return window;
}

bool ListDemo::PrintToPdf(QWidget* window, const QString& pdf)
{
    // Searches the window's descendants by object name and gives false when no such list is found.
    auto* list = window->findChild<CCustomListCtrl*>(QString::fromLatin1(kFilledName));
    if (list == nullptr) {
        return false;
    }
    // Set before printing so the next print job is written to the file with the whole range.
    quilla::platform::PrintService::SetNextOutputPdf(pdf,
                                                     quilla::platform::PrintService::Range::All);
    CPrintListCtrl printout;
    printout.AttachList(list);
    // The list is attached before PrintList, which prints it under the given title and returns its
    // result.
    return printout.PrintList(window, QStringLiteral("Quilla (tm) Suite - Planner"));
}
