#pragma once

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "common/recordsource.h"
#include "data/filter.h"
#include "data/schema.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class NativeStatement;

// A navigational cursor over one table: its own order (the key order, a named index or a field
// list), filter, range, master link and position, independent of every other cursor on the same
// table. The view is read once into an ordered list of row ids; rows are loaded on demand.
// Refresh() shows what other cursors wrote. A cursor must not outlive its Database.
class Cursor : public QObject, public RecordSource {
    Q_OBJECT

public:
    enum class State { Inactive, Browse, Insert, Edit };
    enum class Operation { Insert, Edit, Post, Cancel, Delete };
    // A before-handler returning false abandons the operation with nothing changed.
    using BeforeHandler = std::function<bool(Cursor&)>;
    using Calculator = std::function<QVariant(const Cursor&)>;

    struct Bookmark {
        qint64 rowId = 0;
        bool set = false;
    };

    struct LocateOptions {
        bool partial = false;         // texts: the value is a prefix
        bool caseInsensitive = false; // texts: full Unicode case folding
    };

    explicit Cursor(Database& db, QObject* parent = nullptr);
    ~Cursor() override;

    // Opening. The table name is matched as the catalogue matches it; a protected table needs its
    // password in the session. Order, filter and master link survive close(); the range does not.
    void open(const QString& table);
    void close();
    bool isOpen() const override;
    // Reads the view again, staying on the same row when it is still there.
    void refresh();
    const TableDef& table() const;
    Database& database() const { return m_db; }

    // Order. An unknown index or field is an error. Changing the order keeps the current row and
    // cancels the range (whose values belong to the old order's fields).
    void setIndexName(const QString& name); // empty: the key order
    QString indexName() const { return m_view.indexName; }
    void setIndexFields(const QString& fields); // "Nome;Data"
    // The fields of the current order (the row id always breaks remaining ties).
    QStringList indexFields() const;

    // Filter, range and master link narrow the view; each moves to the first row.
    void setFilter(const Filter& filter);
    void clearFilter();
    const Filter& filter() const { return m_view.filter; }
    // Keys between low and high on the current order's leading fields, both ends included.
    void setRange(const QVariantList& low, const QVariantList& high);
    void cancelRange();
    bool hasRange() const { return m_view.hasRange; }
    // Shows only the rows whose detailFields equal master's current masterFields, following the
    // master as it moves or is read again; a new row gets those values. An empty master makes an
    // empty detail.
    void setMaster(Cursor& master, const QStringList& masterFields,
                   const QStringList& detailFields);
    void clearMaster();
    Cursor* master() const { return m_master.data(); }

    // Moving. As in the classic engines, first() sets bof() and last() sets eof(); next() on the
    // last row and prior() on the first leave the row and set eof() or bof(). A pending edit is
    // posted first; when a before-post handler refuses, the cursor stays where it is.
    void first() override;
    void last();
    void next() override;
    void prior();
    int moveBy(int distance); // returns the rows actually moved
    bool bof() const;
    bool eof() const override;
    bool isEmpty() const;
    int recNo() const; // 1-based; 0 when empty
    bool setRecNo(int recNo);
    int recordCount() const;

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    bool gotoBookmark(const Bookmark& bookmark);
    // Exact match on the current order's leading fields; false and no move when absent.
    bool findKey(const QVariantList& values);
    // The first row whose key is at or after values; when none, the last row with eof() set
    // (and false).
    bool findNearest(const QVariantList& values);
    // The first row in the current order whose fields ("Nome" or "Nome;Cidade") hold values (one
    // value, or a list with one per field); false and no move when none.
    bool locate(const QString& fields, const QVariant& values, LocateOptions options);
    bool locate(const QString& fields, const QVariant& values);

    // Fields: stored fields by their exact name (another case is accepted when unambiguous),
    // then calculated ones. An unknown field is an error.
    QStringList fieldNames() const;
    bool hasField(const QString& name) const;
    const FieldDef& fieldDef(const QString& name) const;
    QVariant value(const QString& field) const override;
    bool isNull(const QString& field) const;
    QString displayText(const QString& field) const override;
    // Another row of the view without moving (for grids); recNo is 1-based.
    QVariant valueAt(int recNo, const QString& field) const;
    QString displayTextAt(int recNo, const QString& field) const;
    qint64 rowId() const; // 0 without a current row
    // A field computed per row from the cursor (read through value()); shown like a text
    // unless field gives it a type and display format.
    void addCalculatedField(const QString& name, Calculator calculate);
    void addCalculatedField(const FieldDef& field, Calculator calculate);

    // Editing. insert() and append() start a new row (after post it sits in its sorted place);
    // edit() on an empty view inserts. Post writes one statement; callers writing several rows
    // wrap them in a Transaction. Returns false when a before-handler refused.
    State state() const { return m_state; }
    bool insert();
    bool append();
    bool edit();
    // Only while inserting or editing; the auto-increment field is read-only. Texts are cut to
    // their width at once.
    void setValue(const QString& field, const QVariant& value);
    bool isModified() const;
    bool post();
    bool cancel();
    // Deletes the current row and moves to the next one (the previous one at the end).
    bool remove();

    void setBeforeHandler(Operation operation, BeforeHandler handler);

Q_SIGNALS:
    void afterScroll();
    void afterInsert();
    void afterEdit();
    void afterPost();
    void afterCancel();
    void afterDelete();
    void stateChanged(Cursor::State state);
    void fieldChanged(const QString& field);
    // The list of rows is about to be read again (open, close, refresh, order, filter, range,
    // master, a post or delete), and has been.
    void viewAboutToChange();
    void viewChanged();

private:
    struct ViewSettings {
        QString indexName;
        QStringList orderFields;
        Filter filter;
        bool hasRange = false;
        QVariantList rangeLow;
        QVariantList rangeHigh;
        bool linked = false;
        bool masterEmpty = false;
        QVariantList masterValues;
    };
    enum class Reposition { Keep, First };
    struct FieldRef {
        bool calculated = false;
        int index = -1;
    };

    void requireOpen() const;
    FieldRef fieldRef(const QString& name) const;
    const FieldDef& defOf(FieldRef ref) const;
    QList<const FieldDef*> orderFieldDefs(const ViewSettings& view) const;
    QStringList resolvedOrder(const ViewSettings& view) const;
    SqlCondition viewCondition(const ViewSettings& view) const;
    QString orderClause(const ViewSettings& view) const;
    std::vector<qint64> scan(const ViewSettings& view) const;
    void applyView(const ViewSettings& view, Reposition reposition);
    bool changeView(const ViewSettings& view, Reposition reposition);
    void rescanKeeping(qint64 rowId);
    std::optional<int> positionOf(qint64 rowId) const;
    std::optional<int> firstMatch(const SqlCondition& condition) const;
    void moveTo(int position, bool bof, bool eof);
    bool checkBrowse();
    bool allowed(Operation operation);
    const QVariantList& storedRow(int position) const;
    void loadBlock(int position) const;
    QVariant emptyValue(const FieldDef& field) const;
    QVariantList emptyBuffer() const;
    void followMaster(bool reread);
    bool masterSnapshot(QVariantList& values) const;
    bool touchesView(const QStringList& fields) const;
    void setState(State state);
    void postInsert();
    void postEdit();

    Database& m_db;
    const TableDef* m_table = nullptr;
    QHash<QString, int> m_fieldIndex;
    QList<FieldDef> m_calculatedDefs;
    QList<Calculator> m_calculators;
    ViewSettings m_view;

    QPointer<Cursor> m_master;
    QStringList m_masterFields;
    QStringList m_detailFields;
    QList<QMetaObject::Connection> m_masterConnections;

    std::vector<qint64> m_rows;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    std::unique_ptr<NativeStatement> m_rowStatement;
    mutable QHash<qint64, QVariantList> m_cache;
    // The row calculated fields read while valueAt() looks at another row.
    mutable int m_peek = -1;

    State m_state = State::Inactive;
    QVariantList m_buffer;
    QList<bool> m_modified;
    std::array<BeforeHandler, 5> m_before;
};
