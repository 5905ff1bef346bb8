.pragma library

// Keyboard focus on the settings pages and overlays: Tab and Shift+Tab go
// through a frame's fields and buttons in reading order (line by line from
// the top, left to right in a line), round from the last to the first.

// Indices of rects ({ x, y, width, height }) in reading order. A rect belongs
// to the line of the rect above it when its vertical centre lies within that
// line's first rect; lines are read top to bottom, each left to right by the
// rects' centres (a box wider than the buttons either side of it between them).
function readingOrder(rects) {
    var byTop = []
    for (var i = 0; i < rects.length; ++i)
        byTop.push(i)
    byTop.sort(function(a, b) { return rects[a].y - rects[b].y || rects[a].x - rects[b].x })
    var lines = []
    for (var k = 0; k < byTop.length; ++k) {
        var r = rects[byTop[k]]
        var centre = r.y + r.height / 2
        var line = lines.length > 0 ? lines[lines.length - 1] : null
        if (line && centre >= line.top && centre <= line.bottom)
            line.members.push(byTop[k])
        else
            lines.push({ top: r.y, bottom: r.y + r.height, members: [byTop[k]] })
    }
    var order = []
    var centre = function(i) { return rects[i].x + rects[i].width / 2 }
    for (var n = 0; n < lines.length; ++n) {
        lines[n].members.sort(function(a, b) { return centre(a) - centre(b) })
        order = order.concat(lines[n].members)
    }
    return order
}

// The position in a list of count stops that Tab (forward) or Shift+Tab goes
// to from position current (-1: none has the focus yet).
function step(count, current, forward) {
    if (count <= 0)
        return -1
    if (current < 0)
        return forward ? 0 : count - 1
    return (current + (forward ? 1 : count - 1)) % count
}

// Whether an item can take the focus from the keyboard now.
function isStop(item) {
    return item.activeFocusOnTab === true && item.visible && item.enabled
}

// The items under root the keyboard can reach, in reading order; a hidden,
// disabled or transparent item hides what lies in it.
function stops(root) {
    var found = []
    var walk = function(item) {
        var children = item.children
        for (var i = 0; i < children.length; ++i) {
            var c = children[i]
            if (!c.visible || !c.enabled || c.opacity <= 0.01)
                continue
            if (isStop(c))
                found.push(c)
            walk(c)
        }
    }
    walk(root)
    var rects = found.map(function(item) {
        var p = unscrolled(item, root)
        return { x: p.x, y: p.y, width: item.width, height: item.height }
    })
    return readingOrder(rects).map(function(i) { return found[i] })
}

// Where item lies in root with every list it lies in scrolled to its start:
// a list's rows are read after what lies above the list, however far it is
// scrolled.
function unscrolled(item, root) {
    var p = item.mapToItem(root, 0, 0)
    var x = p.x
    var y = p.y
    for (var a = item.parent; a && a !== root; a = a.parent) {
        if (a.contentItem === undefined || a.contentY === undefined || a.flickableDirection === undefined)
            continue
        x += a.contentX - a.originX
        y += a.contentY - a.originY
    }
    return { x: x, y: y }
}

// The stop that holds the focus item, or lies in it (-1: none).
function indexOf(list, focused) {
    for (var p = focused; p; p = p.parent) {
        var i = list.indexOf(p)
        if (i >= 0)
            return i
    }
    return -1
}

// Scrolls the lists an item lies in so that the whole item shows (across
// for a list laid out across).
function reveal(item) {
    for (var p = item.parent; p; p = p.parent) {
        if (p.contentItem === undefined || p.contentY === undefined || p.flickableDirection === undefined)
            continue
        var at = item.mapToItem(p.contentItem, 0, 0)
        if (p.contentWidth > p.width + 1 && p.contentHeight <= p.height + 1) {
            var x = p.contentX
            if (at.x < x)
                x = at.x
            else if (at.x + item.width > x + p.width)
                x = at.x + item.width - p.width
            var left = p.originX
            var right = Math.max(left, p.originX + p.contentWidth - p.width)
            p.contentX = Math.max(left, Math.min(right, x))
            continue
        }
        var top = at.y
        var y = p.contentY
        if (top < y)
            y = top
        else if (top + item.height > y + p.height)
            y = top + item.height - p.height
        var lowest = p.originY
        var highest = Math.max(lowest, p.originY + p.contentHeight - p.height)
        p.contentY = Math.max(lowest, Math.min(highest, y))
    }
}

// Enter on a focused button does what Space does: a click (a switch or a
// choice turns over first; a chosen choice stays chosen). False when the item
// is no enabled button.
function press(item) {
    if (!item || !item.enabled || item.toggle === undefined || item.clicked === undefined)
        return false
    if (item.checkable && !(item.autoExclusive && item.checked)) {
        item.toggle()
        item.toggled()
    }
    item.clicked()
    return true
}

// A closing overlay gives the keyboard focus back to what held it when the
// overlay opened (before), while that still shows and takes input and does
// not lie in the overlay; else to the overlay's parent. A control the keyboard
// had reached shows its ring again.
function backTarget(before, overlay) {
    var inside = false
    for (var p = before; p; p = p.parent) {
        if (p === overlay)
            inside = true
    }
    if (before && !inside && before.visible && before.enabled)
        return before
    return overlay.parent
}
function giveBack(before, overlay, byKey) {
    focusAgain(backTarget(before, overlay), byKey)
}
// Gives item the focus; `byKey`: as Tab would, so that it shows its ring.
function focusAgain(item, byKey) {
    if (item)
        item.forceActiveFocus(byKey ? 1 /* Qt.TabFocusReason */ : 7 /* Qt.OtherFocusReason */)
}
// Whether the keyboard reached item (a control that shows its ring for it).
function reachedByKey(item) {
    return !!item && item.visualFocus === true
}

// A field done with (its entry accepted) gives the keyboard focus up to the
// frame it lies on, so that Tab and Escape still reach that frame.
function release(item) {
    for (var p = item.parent; p; p = p.parent) {
        if (p.focusBefore !== undefined) {
            p.forceActiveFocus()
            return
        }
    }
    item.focus = false
}

// ---- the windows that keep the keys ----
// A window, frame or overlay open on the main window that keeps the keys while
// it is open marks itself `keyLayer: true` (a modal frame, a light overlay,
// the settings stack): nothing beneath the top one takes a key.

function isKeyLayer(item) {
    return !!item && item.keyLayer === true && item.visible === true && item.enabled === true
}

// The top open key layer among container's children (by z, then by order), or null.
function topLayer(container) {
    var top = null
    var kids = container ? container.children : []
    for (var i = 0; i < kids.length; ++i) {
        if (isKeyLayer(kids[i]) && (top === null || kids[i].z >= top.z))
            top = kids[i]
    }
    return top
}

// Whether a focus item takes the keys from the frame `holder`: the focus
// lies in it, or nowhere (on what holds the frame, or on nothing).
function holdsKeys(holder, focused) {
    if (!focused)
        return true
    for (var p = focused; p; p = p.parent) {
        if (p === holder)
            return true
    }
    for (var a = holder.parent; a; a = a.parent) {
        if (a === focused)
            return true
    }
    return false
}

// The key layer that must take the keys back when the keyboard focus
// (`focused`) has gone beneath the top key layer among container's children,
// or onto container itself or what holds it; null while it lies in that
// layer, above it, or outside container (a message box, an open list), and
// while the window has no focus item at all.
function strayedBelow(container, focused) {
    if (!container || !focused)
        return null
    var top = topLayer(container)
    if (!top)
        return null
    var child = null
    for (var p = focused; p; p = p.parent) {
        if (p.parent === container) {
            child = p
            break
        }
    }
    if (child === null) {
        for (var a = container; a; a = a.parent) {
            if (a === focused)
                return top
        }
        return null
    }
    if (child === top || child.z > top.z)
        return null
    if (child.z < top.z)
        return top
    var kids = container.children
    for (var i = 0; i < kids.length; ++i) {
        if (kids[i] === top)
            return null // child comes after the top layer: above it
        if (kids[i] === child)
            return top
    }
    return null
}

// Gives the keys to a key layer: the page on top of a stack, else the layer.
function giveKeysTo(layer) {
    var target = layer.currentItem ? layer.currentItem : layer
    target.forceActiveFocus()
}
