#pragma once

// A planner-like page for looking at the report list: check boxes with "Important" and
// checked rows, integer, decimal and free-text edit cells, choice and spin cells, and an
// empty list beside it. It can print the filled list to a PDF file.

#include <QString>
#include <QWidget>
#include <memory>

class ListDemo
{
public:
    static std::unique_ptr<QWidget> Window();
    // Prints the window's filled list to the PDF file; false when printing failed.
    static bool PrintToPdf(QWidget* window, const QString& pdf);
};
