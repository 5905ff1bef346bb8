#pragma once

// The layout check of the page tests (`import VeskoTest 1.0`, `LayoutCheck`):
// walks the items a page or overlay shows and lists what a racer would see as
// a slip:
//   - "elided": a text the page elides that is cut short;
//   - "wider" / "taller": a text wider or taller than its own box (taller by a
//     good part of a line: a box as high as the font is not a slip); a
//     control's caption may take the control's whole face;
//   - "clipped": a text cut by an item that clips it, or by the window's edge
//     (a list scrolled so that a row is half out of sight is not a slip);
//   - "over": a text lying over another visible control or text that is not
//     its own (a control's caption lies over its control by design);
//   - "crossed": a line drawn through a text: the border of a row or box the
//     text runs out of, or a thin separator.
// Only what is visible counts: hidden items, items of no opacity and items
// scrolled out of their list are left out.
//
// allowances: [{ page, path, text, reason }], each a regular expression
// matched against the page's tag, the text's path from the page (object names,
// else type names, joined by "/") and the text; a fault whose page, path and
// text all match one (an empty expression matches anything) is not reported;
// a text allowed there may also lie over or under other texts.

#include <QObject>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

class QQuickItem;

class LayoutCheck : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The slips on root's items, one line each: "<kind>: '<text>' at <path>[ ...]".
    Q_INVOKABLE QStringList faults(QQuickItem *root, const QString &page = {},
                                   const QVariantList &allowances = {}) const;
    // The controls a user could press that lie under item (drawn over them):
    // visible, enabled buttons, fields, boxes and tap areas below root, less
    // what clips them, what is drawn above item (its siblings of a higher z)
    // and bars or backdrops as wide as half the window; one
    // line each, "<path> at x,y wxh".
    Q_INVOKABLE QStringList controlsUnder(QQuickItem *root, QQuickItem *item) const;
    // The path of an item from root, as faults() names it.
    Q_INVOKABLE QString path(QQuickItem *root, QQuickItem *item) const;
};
