#pragma once
// One thin gold frame around each selected row of a table, drawn over the row's cell widgets. The
// selected cells themselves are drawn as when they are not selected (see look::unmarkedSelection),
// so a selection never moves or wraps a row's texts and pictures.

class QTableView;

// Installs the frame on the table for as long as the table lives; the table keeps its model (a
// QTableWidget's own).
void frameSelectedRows(QTableView& table);
