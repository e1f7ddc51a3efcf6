#pragma once

// A health report of the open diary for a range of days, as one PDF file to hand to a doctor:
// per day the mood and the fibromyalgia ratings in a compact table, charts of the ratings and
// the measurements over the range, the medication list, and the body pain map once as a heat
// map of how often each region hurt and with which kind of pain. Made on this machine through
// the printing layer; nothing leaves it.

#include "storage/EntryRecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class CDiaryDatabase;
class DiarySession;
class QPrinter;

class HealthReport
{
public:
    static constexpr const char* kDocumentName = "Quilla (tm) Suite Health Report";

    // One day of the range that has entries; several entries of a day are averaged.
    struct Day
    {
        QDate date;
        int entries = 0;
        std::optional<double> mood;                                             // -3..3
        std::array<std::optional<double>, EntryRecord::kRatingCount> ratings{}; // 1..10
        // Body, outdoor and indoor temperature, outdoor and indoor humidity; a 0 counts as
        // not measured.
        std::array<std::optional<double>, 5> measurements{};
    };
    struct Medication
    {
        QString name, dosage, frequency, doctor, issued;
    };
    struct Data
    {
        QDate from, to;
        int entries = 0;
        std::vector<Day> days;
        // How many entries had each kind of pain (1..6) in each region.
        std::array<std::array<int, 7>, EntryRecord::kBodyRegions> pain{};
        std::vector<Medication> medications;
        QStringList painNames; // "N/A" and the six kinds
    };

    static constexpr std::array<const char*, 5> kMeasurementNames = {
        "Body temperature", "Outdoor temperature", "Indoor temperature", "Outdoor humidity",
        "Indoor humidity"};

    // Reads the entries of the days from..to (both included) and the medications.
    static Data Collect(CDiaryDatabase& db, const QDate& from, const QDate& to);
    // Draws the report on a printer (a PDF printer for a file); false when it cannot be drawn
    // on.
    static bool Print(const Data& data, QPrinter& printer);
    // Writes the report of the open diary to a PDF file.
    static bool WritePdf(DiarySession& session, const QDate& from, const QDate& to,
                         const QString& path);
};
