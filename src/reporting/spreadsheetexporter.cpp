/*
 * Writes the typed detail table of a rendered run to an .xlsx workbook through libxlsxwriter.
 * write() first creates the cell formats and sets the column widths, then writes the optional
 * caption row and the detail lines from top to bottom, choosing the cell kind by the type of each
 * value. excelFormat() turns display masks into number formats, and columns with the same mask
 * share one. A workbook that cannot be created or closed ends in a ReportError naming the path.
 */
#include "reporting/spreadsheetexporter.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTime>

#include <memory>

#include <xlsxwriter.h>

#include "reporting/renderedreport.h"
#include "reporting/reporterror.h"

namespace {

// Excel refuses these characters in a sheet name, and names longer than 31 characters. "Caixa 1/2"
// becomes "Caixa 12"; a title with nothing left falls back to a fixed name.
QString sheetName(const QString& title) {
    QString name = title;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.remove(c);
    // Trimmed before the cut, so that leading spaces do not use up any of the 31 places.
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Planilha1") : name;
}

// Without a time the moment is midnight, which Excel stores as a whole day number. Milliseconds
// are dropped.
lxw_datetime toExcel(const QDate& date, const QTime& time = QTime(0, 0)) {
    return lxw_datetime{date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), static_cast<double>(time.second())};
}

ReportError writeError(const QString& path) {
    return ReportError(QStringLiteral("Não foi possível gravar o arquivo \"%1\".")
                           .arg(QDir::toNativeSeparators(path)));
}

} // namespace

QString SpreadsheetExporter::excelFormat(const QString& mask) {
    // Masks such as "%n" or with sections are not number patterns: General shows the value.
    if (mask.isEmpty() || mask.contains(QLatin1Char('%')) || mask.contains(QLatin1Char(';')))
        return {};
    QString format;
    QString literal;
    // Puts the text gathered so far into quotes, so that Excel shows it as it stands instead of
    // reading its letters as format codes.
    const auto flush = [&] {
        if (!literal.isEmpty())
            format += QLatin1Char('"') + literal + QLatin1Char('"');
        literal.clear();
    };
    // For "R$ 0.00" the first three characters gather in literal, the first 0 flushes them as "R$
    // " in quotes, and 0.00 is copied. A quote mark in the mask is dropped, as it would end a
    // quoted part early.
    for (const QChar c : mask) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
            c == QLatin1Char(',')) {
            flush();
            format += c;
        } else if (c != QLatin1Char('"')) {
            literal += c;
        }
    }
    // Text behind the last digit sign is still waiting here: "0 kg" ends as 0" kg".
    flush();
    return format;
}

void SpreadsheetExporter::write(const RenderedReport& report, const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    // Rows go to the file as they are written, so a long report does not stay in memory.
    lxw_workbook_options options{};
    // In this mode a row is flushed and let go once a cell of a later row is written, so the loops
    // below must go row by row and never back.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        throw writeError(path);
    const QByteArray name = sheetName(report.title).toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.constData());

    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format* dateTimeFormat = workbook_add_format(workbook);
    format_set_num_format(dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
    lxw_format* timeFormat = workbook_add_format(workbook);
    format_set_num_format(timeFormat, "hh:mm:ss");

    const ReportTable& table = report.table;
    QHash<QString, lxw_format*> numberFormats;
    std::vector<lxw_format*> columnFormats;
    for (int column = 0; column < table.columnCount(); ++column) {
        // A column without a mask entry gives an empty format here; its number format stays null
        // and its numbers show as General.
        const QString format = excelFormat(table.numberMasks.value(column));
        lxw_format* numberFormat = nullptr;
        if (!format.isEmpty()) {
            numberFormat = numberFormats.value(format);
            if (!numberFormat) {
                numberFormat = workbook_add_format(workbook);
                format_set_num_format(numberFormat, format.toUtf8().constData());
                numberFormats.insert(format, numberFormat);
            }
        }
        columnFormats.push_back(numberFormat);
        // Roughly two millimetres of paper per character of the sheet's default font.
        const double width = std::max(8.0, table.widths[column] / 2.0);
        // An item 50 mm wide gets 25 characters; one of 10 mm would get 5 and is raised to the
        // minimum of 8.
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }

    lxw_row_t row = 0;
    if (table.hasCaptions()) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QByteArray caption = table.captions.at(column).toUtf8();
            worksheet_write_string(sheet, row, lxw_col_t(column), caption.constData(), bold);
        }
        // Keeps the caption row in view while the lines scroll.
        worksheet_freeze_panes(sheet, 1, 0);
        ++row;
    }
    // line counts in the table and row in the sheet; with captions row is one ahead.
    for (int line = 0; line < table.rowCount(); ++line, ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QVariant& cell = table.cell(line, column);
            const auto col = lxw_col_t(column);
            // Only a double is written as a number; a type without a case of its own goes out as
            // its text.
            switch (cell.typeId()) {
            case QMetaType::Double: {
                worksheet_write_number(sheet, row, col, cell.toDouble(), columnFormats[column]);
                break;
            }
            case QMetaType::QDate: {
                lxw_datetime moment = toExcel(cell.toDate());
                worksheet_write_datetime(sheet, row, col, &moment, dateFormat);
                break;
            }
            case QMetaType::QDateTime: {
                const QDateTime value = cell.toDateTime();
                lxw_datetime moment = toExcel(value.date(), value.time());
                worksheet_write_datetime(sheet, row, col, &moment, dateTimeFormat);
                break;
            }
            case QMetaType::QTime: {
                const QTime value = cell.toTime();
                // With year, month and day at zero the library stores just the fraction of a day:
                // 18:00 becomes 0.75.
                lxw_datetime moment{
                    0, 0, 0, value.hour(), value.minute(), static_cast<double>(value.second())};
                worksheet_write_datetime(sheet, row, col, &moment, timeFormat);
                break;
            }
            default:
                // An invalid or null value leaves its cell unwritten.
                if (cell.isValid() && !cell.isNull()) {
                    const QByteArray text = cell.toString().toUtf8();
                    worksheet_write_string(sheet, row, col, text.constData(), nullptr);
                }
                break;
            }
        }
    }
    // The workbook is put together and saved in this call, so a full disk shows up here. It also
    // frees the workbook with its sheet and formats, which must not be used afterwards.
    if (workbook_close(workbook) != LXW_NO_ERROR)
        throw writeError(path);
}
