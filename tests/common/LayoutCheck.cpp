#include "LayoutCheck.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QVariantMap>
#include <algorithm>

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

void collect(QQuickItem *item, const QRectF &hard, const QRectF &scroll, qreal opacity, QList<Shown> &out)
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
        QRectF childHard = hard;
        QRectF childScroll = scroll;
        if (child->clip()) {
            if (child->inherits("QQuickFlickable"))
                childScroll &= own;
            else
                childHard &= own;
        }
        if (!(childHard & childScroll).isEmpty())
            collect(child, childHard, childScroll, o, out);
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
    if (root->isVisible() && root->opacity() > 0.05)
        collect(root, window, QRectF(-1e6, -1e6, 2e6, 2e6), root->opacity(), shown);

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
