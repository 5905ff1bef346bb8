#include "LayoutCheck.h"

#include <QColor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>
#include <functional>

namespace {

struct Shown
{
    QQuickItem *item = nullptr;
    QRectF full;    // in the scene: a text's laid-out text, a control's own rectangle
    QRectF visible; // the part of it not clipped away
    QRectF hard;    // what clips it for good (scrolling aside)
    QRectF scroll;  // the viewports of the lists it lies in
    bool text = false;
};

QString typeName(const QQuickItem *item)
{
    QString name = QString::fromLatin1(item->metaObject()->className());
    static const QRegularExpression suffix(QStringLiteral("_QML(TYPE)?_\\d+$"));
    name.remove(suffix);
    if (name.startsWith(QLatin1String("QQuick")))
        name = name.mid(6);
    return name;
}

bool isText(const QQuickItem *item)
{
    return item->inherits("QQuickText");
}

bool isControl(const QQuickItem *item)
{
    return item->inherits("QQuickControl") || item->inherits("QQuickTextInput");
}

// the control the item belongs to, below root (none: null)
const QQuickItem *ownControl(const QQuickItem *root, const QQuickItem *item)
{
    for (const QQuickItem *p = item->parentItem(); p && p != root; p = p->parentItem()) {
        if (isControl(p))
            return p;
    }
    return nullptr;
}

bool contains(const QQuickItem *ancestor, const QQuickItem *item)
{
    for (const QQuickItem *p = item; p; p = p->parentItem()) {
        if (p == ancestor)
            return true;
    }
    return false;
}

// the height of one of the text's lines
qreal lineHeight(const QQuickItem *text)
{
    const int lines = std::max(1, text->property("lineCount").toInt());
    return text->property("contentHeight").toReal() / lines;
}

// A line drawn on screen: a rectangle's border edge or a thin rectangle (a
// separator), in the scene, less what clips it.
struct Line
{
    QQuickItem *item = nullptr;
    QRectF rect;
};

bool drawn(const QColor &c)
{
    return c.isValid() && c.alpha() > 25;
}

// The lines a rectangle draws: its border's four edges, or the whole of it
// when it is a thin line itself.
void linesOf(QQuickItem *item, const QRectF &own, const QRectF &shown, QList<Line> &out)
{
    if (!item->inherits("QQuickRectangle"))
        return;
    auto add = [&](const QRectF &r) {
        const QRectF v = r & shown;
        if (!v.isEmpty())
            out.append({item, v});
    };
    const qreal thin = 3;
    if ((own.height() <= thin && own.width() > 4 * own.height()) || (own.width() <= thin && own.height() > 4 * own.width())) {
        if (drawn(item->property("color").value<QColor>()))
            add(own);
        return;
    }
    // A rectangle makes its border object the first time anything asks for
    // it, with a width of 1 and black, and draws it only once it is set; so
    // the border is read from the rectangle's children, and one that was
    // never made is none (asking for it here would make one).
    const QObject *border = nullptr;
    const auto parts = item->children();
    for (const QObject *part : parts) {
        if (part->inherits("QQuickPen")) {
            border = part;
            break;
        }
    }
    if (!border)
        return;
    const qreal w = border->property("width").toReal();
    if (w < 0.5 || !drawn(border->property("color").value<QColor>()))
        return;
    add(QRectF(own.left(), own.top(), own.width(), w));
    add(QRectF(own.left(), own.bottom() - w, own.width(), w));
    add(QRectF(own.left(), own.top(), w, own.height()));
    add(QRectF(own.right() - w, own.top(), w, own.height()));
}

void collect(QQuickItem *item, const QRectF &hard, const QRectF &scroll, qreal opacity, QList<Shown> &out,
             QList<Line> &lines)
{
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (!child->isVisible())
            continue;
        const qreal o = opacity * child->opacity();
        if (o < 0.05)
            continue;
        const QRectF own = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
        Shown s;
        s.item = child;
        s.hard = hard;
        s.scroll = scroll;
        if (isText(child)) {
            const QString text = child->property("text").toString();
            if (text.trimmed().isEmpty())
                continue;
            s.text = true;
            s.full = child->mapRectToScene(child->boundingRect());
        } else {
            s.full = own;
        }
        s.visible = s.full & hard & scroll;
        if (!s.visible.isEmpty() && (s.text || isControl(child)))
            out.append(s);
        if (!s.text && !s.visible.isEmpty())
            linesOf(child, own, hard & scroll, lines);
        QRectF childHard = hard;
        QRectF childScroll = scroll;
        if (child->clip()) {
            if (child->inherits("QQuickFlickable"))
                childScroll &= own;
            else
                childHard &= own;
        }
        if (!(childHard & childScroll).isEmpty())
            collect(child, childHard, childScroll, o, out, lines);
    }
}

QString quoted(const QQuickItem *text)
{
    QString t = text->property("text").toString().simplified();
    if (t.size() > 48)
        t = t.left(47) + QChar(0x2026);
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

struct Allowance
{
    QRegularExpression page, path, text;
};

} // namespace

QStringList LayoutCheck::controlsUnder(QQuickItem *root, QQuickItem *item) const
{
    QStringList found;
    if (!root || !item || !root->window() || !item->isVisible())
        return found;
    const QRectF over = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal wide = 0.5 * root->window()->width();
    std::function<void(QQuickItem *, const QRectF &)> walk = [&](QQuickItem *parent, const QRectF &clip) {
        const auto children = parent->childItems();
        for (QQuickItem *c : children) {
            if (c == item || !c->isVisible() || !c->isEnabled() || c->opacity() < 0.01)
                continue;
            // a sibling drawn above the item is not under it
            if (c->parentItem() == item->parentItem() && c->z() > item->z())
                continue;
            const QRectF own = c->mapRectToScene(QRectF(0, 0, c->width(), c->height()));
            const QRectF shown = c->clip() ? (clip & own) : clip;
            if (shown.isEmpty())
                continue;
            const bool pressable = c->inherits("QQuickControl") || c->inherits("QQuickTextInput")
                                   || c->inherits("QQuickMouseArea");
            if (pressable && own.width() < wide) {
                const QRectF both = own & shown & over;
                if (both.width() > 1 && both.height() > 1)
                    found.append(path(root, c) + QStringLiteral(" at %1,%2 %3x%4").arg(qRound(own.x())).arg(qRound(own.y()))
                                     .arg(qRound(own.width())).arg(qRound(own.height())));
                continue;
            }
            walk(c, shown);
        }
    };
    walk(root, QRectF(0, 0, root->window()->width(), root->window()->height()));
    return found;
}

QString LayoutCheck::path(QQuickItem *root, QQuickItem *item) const
{
    QStringList parts;
    for (QQuickItem *p = item; p && p != root; p = p->parentItem()) {
        const QString name = p->objectName().isEmpty() ? typeName(p) : p->objectName();
        // unnamed plain items say nothing about where a text is
        if (p != item && p->objectName().isEmpty() && name == QLatin1String("Item"))
            continue;
        parts.prepend(name);
    }
    return parts.join(QLatin1Char('/'));
}

QStringList LayoutCheck::faults(QQuickItem *root, const QString &page, const QVariantList &allowances) const
{
    QStringList found;
    if (!root || !root->window())
        return found;
    QList<Allowance> allowed;
    for (const QVariant &v : allowances) {
        const QVariantMap m = v.toMap();
        allowed.append({QRegularExpression(m.value(QStringLiteral("page")).toString()),
                        QRegularExpression(m.value(QStringLiteral("path")).toString()),
                        QRegularExpression(m.value(QStringLiteral("text")).toString())});
    }
    auto isAllowed = [&](const QString &where, const QQuickItem *text) {
        const QString t = text->property("text").toString();
        return std::any_of(allowed.cbegin(), allowed.cend(), [&](const Allowance &a) {
            return a.page.match(page).hasMatch() && a.path.match(where).hasMatch() && a.text.match(t).hasMatch();
        });
    };

    const QRectF window(0, 0, root->window()->width(), root->window()->height());
    QList<Shown> shown;
    QList<Line> lines;
    if (root->isVisible() && root->opacity() > 0.05)
        collect(root, window, QRectF(-1e6, -1e6, 2e6, 2e6), root->opacity(), shown, lines);

    for (int i = 0; i < shown.size(); ++i) {
        const Shown &s = shown[i];
        if (!s.text)
            continue;
        QQuickItem *t = s.item;
        const QString where = path(root, t);
        const qreal line = lineHeight(t);
        const qreal slack = std::max<qreal>(2, 0.25 * line);
        auto report = [&](const QString &kind, const QString &more = {}) {
            if (!isAllowed(where, t))
                found.append(kind + QStringLiteral(": ") + quoted(t) + QStringLiteral(" at ") + where + more);
        };
        if (t->property("truncated").toBool())
            report(QStringLiteral("elided"));
        // the part a list's scrolling leaves in view is what must not be cut
        const QRectF inView = s.full & s.scroll;
        // a control's caption may take the control's whole face
        qreal wider = t->property("contentWidth").toReal() - t->width();
        qreal taller = t->property("contentHeight").toReal() - t->height();
        if (const QQuickItem *control = ownControl(root, t)) {
            const QRectF face = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
            wider = std::min(wider, std::max(face.left() - s.full.left(), s.full.right() - face.right()));
            taller = std::min(taller, std::max(face.top() - s.full.top(), s.full.bottom() - face.bottom()));
        }
        if (wider > 1.5)
            report(QStringLiteral("wider"), QStringLiteral(" (by %1 px)").arg(qRound(wider)));
        else if (taller > std::max<qreal>(2, 0.4 * line))
            report(QStringLiteral("taller"), QStringLiteral(" (by %1 px)").arg(qRound(taller)));
        else if (inView.left() < s.hard.left() - 2 || inView.right() > s.hard.right() + 2
                 || inView.top() < s.hard.top() - slack || inView.bottom() > s.hard.bottom() + slack)
            report(QStringLiteral("clipped"));

        // what it lies over: the line boxes' leading and a pixel each side may touch
        const QRectF ink = s.visible.adjusted(1, 0.15 * line, -1, -0.15 * line);
        if (ink.isEmpty())
            continue;

        // a row's edge or a separator drawn through the text; a control's own
        // face and marks may lie under its caption, and a text that a list has
        // scrolled partly out of sight meets the list's frame by design
        const QQuickItem *textControl = ownControl(root, t);
        const bool scrolledOut = !s.scroll.contains(s.full);
        for (const Line &l : std::as_const(lines)) {
            if (scrolledOut)
                break;
            // (the edge of the control's own background, a row's edge, counts)
            if (contains(t, l.item))
                continue;
            if (textControl && contains(textControl, l.item)
                && l.item != textControl->property("background").value<QQuickItem *>())
                continue;
            const QRectF both = ink & l.rect;
            const bool across = l.rect.width() >= l.rect.height() ? both.width() > 1 : both.height() > 1;
            if (both.isEmpty() || !across)
                continue;
            report(QStringLiteral("crossed"), QStringLiteral(" by a line of ") + path(root, l.item));
            break;
        }
        for (int j = 0; j < shown.size(); ++j) {
            const Shown &o = shown[j];
            if (j == i || (o.text && j < i))
                continue;
            if (contains(o.item, t) || contains(t, o.item))
                continue;
            // a control's caption: the control itself is what the text lies over
            if (o.text && (ownControl(root, o.item) || ownControl(root, t)))
                continue;
            QRectF other = o.visible;
            if (o.text) {
                const qreal l = lineHeight(o.item);
                other = other.adjusted(1, 0.15 * l, -1, -0.15 * l);
            }
            const QRectF both = ink & other;
            if (both.width() <= 1 || both.height() <= 1)
                continue;
            const QString otherName = o.text ? quoted(o.item) + QStringLiteral(" at ") + path(root, o.item)
                                             : path(root, o.item);
            if (!o.text || !isAllowed(path(root, o.item), o.item))
                report(QStringLiteral("over"), QStringLiteral(" lies over ") + otherName);
        }
    }
    return found;
}
