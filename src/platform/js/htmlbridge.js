// The editing view's side in the page. It runs in the application's own
// script world, so the page's scripts never see it, and it leaves no trace in
// the document: no attribute, no element, and its styles are adopted sheets.
(function () {
    'use strict';
    if (window.qvBridge)
        return;
    const B = { keys: 0, changes: 0, editing: false };
    window.qvBridge = B;

    let host = null;
    let unread = [];
    new QWebChannel(qt.webChannelTransport, (channel) => {
        host = channel.objects.qvHost;
        if (unread.length)
            host.readSheets(unread.splice(0));
    });

    // Asks the view for the text of style sheets the page names (for the
    // look of a page without scripts); qvScriptless.take() gets them.
    B.readSheets = (urls) => host ? host.readSheets(urls) : unread.push(...urls);

    function tell(name, arg) {
        if (host && B.editing)
            arg === undefined ? host[name]() : host[name](arg);
    }

    // Every key the view delivered reaches here first, so the view can tell
    // whether a read already sees the keys the user typed before it.
    document.addEventListener('keydown', () => { B.keys++; }, true);
    document.addEventListener('keypress', (e) => tell('keyPress', e.charCode || e.keyCode), true);
    // A typed character goes in here, not by the engine: keys that reach a
    // busy page (typed at once after a switch, or while it lays out) find
    // their text dropped by the engine now and then, focus or not, while
    // the editing keys around them act.
    const oneCharacter = /^.$/su;
    function takesText(t) {
        if (t instanceof HTMLInputElement)
            return textTypes.has(t.type);
        return !(t instanceof HTMLSelectElement || t instanceof HTMLButtonElement);
    }
    window.addEventListener('keypress', (e) => {
        if (!B.editing || e.defaultPrevented || e.ctrlKey || e.metaKey
                || !oneCharacter.test(e.key) || !takesText(e.target))
            return;
        e.preventDefault();
        // The engine's typing style (bold after a collapsed Bold, say) would
        // wrap it in HTML that SVG text and MathML do not show.
        if (!(window.qvEdit && window.qvEdit.insertForeignText(e.key)))
            document.execCommand('insertText', false, e.key);
    });

    let lastMove = 0;
    document.addEventListener('mousemove', () => {
        const now = Date.now();
        if (now - lastMove >= 100) {
            lastMove = now;
            tell('mouseMove');
        }
    }, true);

    // No page timer runs while editing: the view gathers these itself.
    document.addEventListener('selectionchange', () => tell('displayChanged'));

    const observer = new MutationObserver(() => tell('changed', ++B.changes));

    // ---- styles that never reach the document ------------------------------

    const details = new CSSStyleSheet();
    details.replaceSync(
        'table, td, th, form, a[name] { outline: 1px dotted #808080; }\n'
        + '[style*="position: absolute"], [style*="position:absolute"] '
        + '{ outline: 1px dashed #0000c0; }');
    function adopt(sheet, on) {
        const others = document.adoptedStyleSheets.filter((s) => s !== sheet);
        document.adoptedStyleSheets = on ? others.concat([sheet]) : others;
    }
    B.setDetails = (on) => adopt(details, on);

    // ---- the document ------------------------------------------------------

    // The HTML parser reads a leading XML declaration as a comment; that
    // node is written back as the declaration it was.
    let xmlDeclaration = null;
    // An XHTML page is read as XML (elements closed by "/>" close, CDATA
    // stays CDATA) and written back as XML, its declaration first.
    let xml = false;
    let declaration = '';
    // An html root without the XHTML namespace (a common slip) is read in
    // it, so the page has a head and a body to edit, and written without it,
    // as it was.
    const xhtmlNamespace = 'http://www.w3.org/1999/xhtml';
    let bareRoot = false;
    // What stands before the root of well-formed XML: blanks, comments,
    // processing instructions and the doctype with its internal subset.
    const beforeBareRoot = (() => {
        const comment = /<!--[\s\S]*?-->/.source;
        const instruction = /<\?[\s\S]*?\?>/.source;
        const quoted = /"[^"]*"|'[^']*'/.source;
        const subset = `\\[(?:${quoted}|${comment}|${instruction}|[^\\]"'])*\\]`;
        const declaration = `<!DOCTYPE(?:${quoted}|${subset}|[^>"'[])*>`;
        return new RegExp(`^(?:\\s|${instruction}|${comment}|${declaration})*<html(?=[\\s/>])`);
    })();
    const rootAttributes = /^(?:\s+[^\s=/>]+\s*=\s*(?:"[^"]*"|'[^']*'))*/;
    // The text an XML page was read from, while nothing in it has changed:
    // the engine's XML writer spells some markup otherwise ("<br/>" as
    // "<br />"), and an unchanged page is written back byte for byte.
    let readText = null;
    const touched = new MutationObserver(() => forgetReadText());
    function forgetReadText() {
        readText = null;
        touched.disconnect();
    }

    // Puts a document in place of the one served, which carries only its
    // doctype (so the mode matches) and the policy that refuses its scripts.
    // Parsing here spares the engine a slow stream of a big page.
    // start and end, when given, are the selection's place in html: begin()
    // puts the selection at the place in the page they stand for.
    B.fill = function (html, asXml, start, end) {
        xml = asXml;
        const nodes = Array.from(read(html).childNodes);
        xmlDeclaration = declarationIn(html, nodes[0]);
        for (const n of Array.from(document.childNodes))
            document.removeChild(n);
        for (const n of nodes)
            document.appendChild(document.adoptNode(n));
        forgetReadText();
        if (xml) {
            readText = html;
            touched.observe(document, { subtree: true, childList: true, attributes: true,
                                        characterData: true });
        }
        placed = start === undefined ? null
                                     : [placeAt(html, start), end > start ? placeAt(html, end)
                                                                          : null];
    };

    // A page as a browser with scripts on reads it: a noscript's content is
    // its text, in the head too, where a parser with scripts off would end
    // the head at the first element inside it. A parser made here for the
    // root's content has scripts on (they still never run); what stands
    // around the root, and the root's attributes, come from a parse beside
    // it, which reads them alike and gives the document to hold them.
    function parse(html) {
        const source = withoutClosingBlanks(html);
        const outline = new DOMParser().parseFromString(source, 'text/html');
        if (!holdsNoscript(outline))
            return outline;
        const root = document.createElement('html');
        root.innerHTML = source;
        // The comments before and after the root element land in it here:
        // the first and the last ones.
        const top = outline.documentElement;
        const outside = Array.from(outline.childNodes).filter((n) => n !== top
                && n.nodeType === Node.COMMENT_NODE);
        const lead = outside.filter((n) => n.compareDocumentPosition(top)
                & Node.DOCUMENT_POSITION_FOLLOWING);
        const trail = outside.slice(lead.length);
        const comments = [];
        const walker = document.createTreeWalker(root, NodeFilter.SHOW_COMMENT);
        while (walker.nextNode())
            comments.push(walker.currentNode);
        const tail = comments.slice(Math.max(lead.length, comments.length - trail.length));
        for (const [i, n] of comments.slice(0, lead.length).entries()) {
            if (n.data === lead[i].data)
                n.remove();
        }
        for (const [i, n] of tail.entries()) {
            if (n.data === trail[trail.length - tail.length + i].data)
                n.remove();
        }
        top.replaceChildren(...Array.from(root.childNodes).map((n) => outline.adoptNode(n)));
        return outline;
    }

    // Scripts on or off, a parse differs only from a noscript on: one
    // without any reads alike either way.
    function holdsNoscript(root) {
        if (root.querySelector('noscript'))
            return true;
        return Array.from(root.querySelectorAll('template'))
            .some((t) => holdsNoscript(t.content));
    }

    // Puts a new whole document in place of the one being edited, as one
    // step of the undo history (the steps before it stay), with atCaret put
    // in at the caret in that step; false when the page is not being edited.
    B.replace = function (html, atCaret) {
        if (!B.editing || !window.qvEdit)
            return false;
        forgetReadText();
        window.qvEdit.replaceDocument(read(html), atCaret);
        xmlDeclaration = declarationIn(html, document.firstChild);
        return true;
    };

    // The page in the way it is read: an XHTML page as XML, unless an edit
    // made it something XML cannot read (it is still written as XML).
    function read(html) {
        if (!xml)
            return parse(html);
        const found = /^\ufeff?\s*(<\?xml[\s?][^>]*>)/.exec(html);
        declaration = found ? found[1] : '';
        const text = html.replace(/^\ufeff/, '');
        let doc = new DOMParser().parseFromString(text, 'application/xhtml+xml');
        bareRoot = false;
        const root = readsAsXml(doc) ? doc.documentElement : null;
        if (root && root.namespaceURI === null && root.localName === 'html') {
            const open = beforeBareRoot.exec(text);
            if (open) {
                // The root's attributes, where an empty default namespace may
                // be declared: it goes, as the namespace comes.
                const at = open[0].length;
                const rest = text.slice(at);
                const attributes = rootAttributes.exec(rest)[0];
                doc = new DOMParser().parseFromString(
                    text.slice(0, at) + ' xmlns="' + xhtmlNamespace + '"'
                        + attributes.replace(/\sxmlns\s*=\s*(?:""|'')/, '')
                        + rest.slice(attributes.length),
                    'application/xhtml+xml');
                bareRoot = true;
            }
        }
        // The engine's editing needs an HTML body: XML that is no page is read
        // as HTML, as a page XML cannot read is.
        if (readsAsXml(doc) && doc.documentElement.namespaceURI === xhtmlNamespace
                && doc.documentElement.localName === 'html')
            return doc;
        bareRoot = false;
        // Read as HTML, the declaration is a comment: it is written once.
        const fresh = parse(html);
        const first = fresh.firstChild;
        if (found && first && first.nodeType === Node.COMMENT_NODE
                && '<' + first.data + '>' === found[1])
            fresh.removeChild(first);
        // Written as XML and read again, its attributes take the namespaces
        // they declare (xmlns, xml:lang, epub:type), as the page's own have.
        const again = new DOMParser().parseFromString(
            new XMLSerializer().serializeToString(fresh), 'application/xhtml+xml');
        return again.getElementsByTagName('parsererror').length ? fresh : again;
    }

    function readsAsXml(doc) {
        return doc.documentElement && !doc.getElementsByTagName('parsererror').length;
    }

    // The node the parser made of html's leading XML declaration, if any.
    function declarationIn(html, first) {
        return !xml && /^\s*<\?xml[\s?]/.test(html) && first
                && first.nodeType === Node.COMMENT_NODE ? first : null;
    }

    // Blanks after the closing body or html tag land inside the body, where
    // the next save writes them before </body>: every open and save would
    // add a line. They are no content, so they go.
    function withoutClosingBlanks(html) {
        const from = Math.max(0, html.length - 4096);
        const tail = html.slice(from);
        const m = /<\/(body|html)\s*>(\s*<\/html\s*>)?\s*$/i.exec(tail);
        if (!m)
            return html;
        const kept = tail.slice(m.index).replace(/>\s+/g, '>').replace(/\s+$/, '');
        return html.slice(0, from) + tail.slice(0, m.index) + kept;
    }

    // The values typed into form fields live outside the markup: they are
    // written into it, so every read and save keeps them. Fields the user
    // did not change are left as written.
    const textTypes = new Set(['', 'text', 'search', 'tel', 'url', 'email', 'password']);
    function writeFormValues(root) {
        for (const el of root.querySelectorAll('input, textarea, select')) {
            if (el instanceof HTMLTextAreaElement) {
                if (el.value !== el.defaultValue.replace(/\r\n?/g, '\n'))
                    el.defaultValue = el.value;
            } else if (el instanceof HTMLSelectElement) {
                writeSelected(el);
            } else if (el.type === 'checkbox' || el.type === 'radio') {
                if (el.checked !== el.defaultChecked)
                    el.defaultChecked = el.checked;
            } else if (textTypes.has((el.getAttribute('type') || '').toLowerCase())) {
                let written = el.defaultValue.replace(/[\r\n]/g, '');
                if (el.type === 'email')
                    written = written.trim();
                if (el.value !== written)
                    el.defaultValue = el.value;
            }
        }
    }

    function writeSelected(select) {
        const options = Array.from(select.options);
        let shown = options.filter((o) => o.defaultSelected);
        if (!select.multiple && select.size <= 1) {
            if (shown.length)
                shown = [shown[shown.length - 1]];
            else
                shown = options.filter((o) => !o.disabled).slice(0, 1);
        }
        const chosen = new Set(shown);
        if (options.every((o) => o.selected === chosen.has(o)))
            return;
        for (const o of options) {
            if (o.selected !== o.defaultSelected)
                o.defaultSelected = o.selected;
        }
    }

    // Starts editing a freshly loaded document; nothing of it is a change.
    B.begin = function (editing, showDetails, snap) {
        B.editing = editing;
        document.designMode = editing ? 'on' : 'off';
        if (editing && placed)
            select(placed[0], placed[1]);
        placed = null;
        B.setDetails(editing && showDetails);
        if (editing && window.qvScriptless)
            qvScriptless.start();
        if (window.qvEdit) {
            window.qvEdit.snapToGrid = snap;
            window.qvEdit.reset();
        }
        observer.disconnect();
        B.changes = 0;
        if (editing)
            observer.observe(document, { subtree: true, childList: true, attributes: true,
                                         characterData: true });
        return B.keys;
    };

    function doctype(d) {
        let s = '<!DOCTYPE ' + d.name;
        if (d.publicId)
            s += ' PUBLIC "' + d.publicId + '"';
        if (d.systemId)
            s += (d.publicId ? '' : ' SYSTEM') + ' "' + d.systemId + '"';
        return s + '>';
    }

    // The parser drops a line break right after <pre>, <textarea> and
    // <listing>, and the engine writes none back: a block whose text starts
    // with one gets it written twice, so that it reads back as it was. Only
    // then is the element copied, so the page itself never changes.
    const dropsFirstBreak = 'pre, textarea, listing';

    function startsWithBreak(e) {
        const t = e.firstChild;
        return t && t.nodeType === Node.TEXT_NODE && t.data.startsWith('\n');
    }

    // The markup of root (outer) or of what it holds; a root that is a copy
    // already (mine) is changed in place. Everything after a plaintext
    // element's start tag is read as its text, so nothing is written after
    // that text: no end tag, nor what follows the element.
    function markupOf(root, outer = true, mine = false) {
        if (!root.querySelector('plaintext'))
            return blockMarkupOf(root, outer, mine);
        const copy = mine ? root : root.cloneNode(true);
        let end = '';
        for (let e = copy.querySelector('plaintext'); e !== copy; e = e.parentNode) {
            while (e.nextSibling)
                e.parentNode.removeChild(e.nextSibling);
            end += '</' + e.localName + '>';
        }
        if (outer)
            end += '</' + copy.localName + '>';
        const markup = blockMarkupOf(copy, outer, true);
        return markup.endsWith(end) ? markup.slice(0, markup.length - end.length) : markup;
    }

    function blockMarkupOf(root, outer, mine) {
        const write = (e) => outer ? e.outerHTML : e.innerHTML;
        const blocks = Array.from(root.querySelectorAll(dropsFirstBreak));
        if (!blocks.some(startsWithBreak))
            return write(root);
        const copy = mine ? root : root.cloneNode(true);
        for (const e of copy.querySelectorAll(dropsFirstBreak)) {
            if (startsWithBreak(e))
                e.firstChild.data = '\n' + e.firstChild.data;
        }
        return write(copy);
    }

    B.bodyHtml = function () {
        return document.body ? markupOf(document.body, false) : '';
    };

    // The whole document as text, with what stands outside the root element.
    B.html = function () {
        return documentParts(true).map((p) => p[1]).join('\n');
    };

    // The document's nodes with the text written for each, in order. asRead:
    // an XML page nothing changed is the text it was read from (the view
    // switch measures the caret in what the XML writer writes instead).
    function documentParts(asRead = false) {
        if (B.editing)
            writeFormValues(document);
        if (asRead && xml && readText !== null && touched.takeRecords().length)
            forgetReadText();
        if (asRead && xml && readText !== null)
            return [[document, readText]];
        return xml ? xmlOf(document) : htmlOf(document);
    }

    function xmlOf(doc) {
        const parts = declaration ? [[null, declaration]] : [];
        for (const n of Array.from(doc.childNodes))
            parts.push([n, n.nodeType === Node.DOCUMENT_TYPE_NODE ? doctype(n) : xmlText(n, n)]);
        return parts;
    }

    // What the XML writer writes of node, a copy of the document's node
    // original; the root read without its namespace is written so again.
    function xmlText(node, original) {
        const text = new XMLSerializer().serializeToString(node);
        const bareOpen = '<html xmlns="' + xhtmlNamespace + '"';
        return bareRoot && original === document.documentElement && text.startsWith(bareOpen)
            ? '<html' + text.slice(bareOpen.length) : text;
    }

    function htmlOf(doc) {
        const parts = [];
        for (const n of Array.from(doc.childNodes)) {
            if (n.nodeType === Node.DOCUMENT_TYPE_NODE)
                parts.push([n, doctype(n)]);
            else if (n === xmlDeclaration)
                parts.push([n, '<' + n.data + '>']);
            else if (n.nodeType === Node.COMMENT_NODE)
                parts.push([n, '<!--' + n.data + '-->']);
            else if (n.nodeType === Node.ELEMENT_NODE)
                parts.push([n, markupOf(n)]);
            if (n.nodeType === Node.ELEMENT_NODE && n.querySelector('plaintext'))
                break;
        }
        return parts;
    }

    // ---- the selection's place in the text ----------------------------------
    // A view switch carries the caret: the text the page is written as gets
    // the selection at the same place, and a page read from text gets it back.

    // The text html() writes, and the places of the selection's start and end
    // in it. A selection outside the body (or none) counts as the body's start.
    B.htmlAndSelection = function () {
        const parts = documentParts();
        const html = parts.map((p) => p[1]).join('\n');
        const body = document.body;
        let range = selectionRange();
        if (range && !(body && body.contains(range.startContainer)))
            range = null;
        const start = range ? [range.startContainer, range.startOffset] : [body, 0];
        const end = range && body.contains(range.endContainer)
            ? [range.endContainer, range.endOffset] : start;
        if (xml)
            return [html, ...xmlPlaces(parts, html, start, end)];
        doubledBreaks = Array.from(document.querySelectorAll(dropsFirstBreak))
            .some(startsWithBreak);
        const offset = ([node, at]) => {
            if (!node)
                return 0;
            let before = 0;
            for (const [root, text] of parts) {
                if (root.contains(node))
                    return Math.min(before + writtenBefore(root, node, at), html.length);
                before += text.length + 1;
            }
            return 0;
        };
        return [html, offset(start), offset(end)];
    };

    // The engine's XML writer spells markup its own way (namespaces declared
    // where it needs them, empty elements closed by "/>"): the places are
    // found in what it writes of a copy of the root that holds a mark at
    // each. The body's start when that cannot be.
    function xmlPlaces(parts, html, start, end) {
        const open = /<body\b[^>]*>/.exec(html);
        const fallback = open ? open.index + open[0].length : 0;
        let before = 0;
        for (const [root, text] of parts) {
            if (root && root.contains(start[0]) && root.contains(end[0]))
                return marked(root, text, start, end).map((at) => before + at);
            before += text.length + 1;
        }
        return [fallback, fallback];

        function marked(root, text, start, end) {
            const marks = unusedMarks(html, 2);
            if (!marks || !start[0])
                return [fallback - before, fallback - before];
            const copy = root.cloneNode(true);
            const inCopy = ([node, at]) => [nodeAt(copy, pathFrom(root, node)), at];
            const s = inCopy(start), e = inCopy(end);
            // The end first: a mark put in before it would move it.
            putMark(e, marks[1]);
            putMark(s, marks[0]);
            const written = xmlText(copy, root);
            const i = written.indexOf(marks[0]), j = written.indexOf(marks[1]);
            if (i < 0 || j < i || written.replace(marks[0], '').replace(marks[1], '') !== text)
                return [fallback - before, fallback - before];
            return [i, j - 1];
        }
    }

    function pathFrom(root, node) {
        const path = [];
        for (let n = node; n !== root; n = n.parentNode)
            path.push(Array.prototype.indexOf.call(n.parentNode.childNodes, n));
        return path.reverse();
    }

    function nodeAt(root, path) {
        let n = root;
        for (const i of path)
            n = n.childNodes[i];
        return n;
    }

    function putMark([node, at], mark) {
        if (node instanceof CharacterData)
            node.insertData(Math.min(at, node.length), mark);
        else
            node.insertBefore(node.ownerDocument.createTextNode(mark),
                              node.childNodes[at] || null);
    }

    // count characters that text does not hold, or null.
    function unusedMarks(text, count) {
        const marks = [];
        for (let code = 0xfdd0; code < 0xfdf0 && marks.length < count; ++code) {
            const mark = String.fromCharCode(code);
            if (!text.includes(mark))
                marks.push(mark);
        }
        return marks.length === count ? marks : null;
    }

    // How much of root's markup (as markupOf writes it) comes before the
    // place (node, at) inside it. Each node is written once at most: linear.
    function writtenBefore(root, node, at) {
        const chain = [];
        for (let n = node; n !== root; n = n.parentNode)
            chain.push(n);
        chain.push(root);
        chain.reverse();
        let length = 0;
        for (let i = 0; i < chain.length; i++) {
            const n = chain[i];
            if (n.nodeType === Node.TEXT_NODE)
                return length + textLength(n, at);
            if (n.nodeType !== Node.ELEMENT_NODE)
                return length + Math.min(at, (n.data || '').length) + 4;
            length += startTagLength(n);
            const stop = i + 1 < chain.length ? chain[i + 1] : n.childNodes[at] || null;
            for (let c = n.firstChild; c && c !== stop; c = c.nextSibling)
                length += writtenLength(c);
        }
        return length;
    }

    function writtenLength(n) {
        if (n.nodeType === Node.TEXT_NODE)
            return textLength(n, n.data.length);
        if (n.nodeType === Node.COMMENT_NODE)
            return n.data.length + 7;
        if (n.nodeType === Node.PROCESSING_INSTRUCTION_NODE)
            return n.target.length + n.data.length + 4;
        if (n.nodeType !== Node.ELEMENT_NODE)
            return 0;
        let breaks = 0;
        if (doubledBreaks) {
            breaks = n.matches(dropsFirstBreak) && startsWithBreak(n) ? 1 : 0;
            for (const e of n.querySelectorAll(dropsFirstBreak))
                breaks += startsWithBreak(e) ? 1 : 0;
        }
        return n.outerHTML.length + breaks;
    }

    // Whether the page has a block whose break markupOf writes twice; set
    // for each measure, so most pages are spared the search in each node.
    let doubledBreaks = true;

    // The start tag, with the break written twice at the start of a block.
    function startTagLength(e) {
        const written = inert().importNode(e, false).outerHTML;
        const endTag = '</' + (e.namespaceURI === 'http://www.w3.org/1999/xhtml'
            ? e.localName : e.tagName) + '>';
        const start = written.endsWith(endTag) ? written.length - endTag.length
                                               : written.length;
        return start + (e.matches(dropsFirstBreak) && startsWithBreak(e) ? 1 : 0);
    }

    // The first count characters of a text as its parent writes them
    // (escaped, or raw inside a script or style).
    function textLength(t, count) {
        const parent = t.parentNode;
        const text = count < t.data.length ? t.data.slice(0, count) : t.data;
        if (parent && parent.nodeType === Node.ELEMENT_NODE && writtenRaw(parent)) {
            const box = inert().importNode(parent, false);
            box.appendChild(inert().createTextNode(text));
            return box.innerHTML.length;
        }
        let length = text.length;
        for (const c of text.match(/[&<>\u00a0]/g) || [])
            length += c === '&' ? 4 : c === '\u00a0' ? 5 : 3;
        return length;
    }

    // Elements whose text the serializer may write unescaped.
    const rawTextNames = new Set(['style', 'script', 'xmp', 'iframe', 'noembed', 'noframes',
                                  'plaintext', 'noscript']);
    function writtenRaw(e) {
        return e.namespaceURI === 'http://www.w3.org/1999/xhtml' && rawTextNames.has(e.localName);
    }

    // Copies made only to be written out live in a document of their own,
    // where no image or frame of them loads.
    let inertDocument = null;
    function inert() {
        if (!inertDocument)
            inertDocument = document.implementation.createHTMLDocument('');
        return inertDocument;
    }

    // The selection begin() puts in place after a fill.
    let placed = null;

    // Elements whose text takes no caret: a place in it goes behind them.
    const noCaret = 'script, style, textarea, title, xmp, iframe, noembed, noframes, '
                    + 'noscript, select, template';

    // The place in the document being filled from html that offset in html
    // stands for, in the body; null for the body's start. The text before
    // it is parsed apart, followed by a mark: the parser puts the mark where
    // text typed there would go, and the nodes up to it are the same nodes
    // of the whole page, by their position among their siblings.
    function placeAt(html, offset, behindTag = false) {
        const body = document.body;
        if (!body || offset <= 0)
            return null;
        const before = html.slice(0, offset);
        const marks = unusedMarks(before, 1);
        if (!marks)
            return null;
        const mark = marks[0];
        const apart = new DOMParser().parseFromString(before + mark, 'text/html');
        const walker = apart.createTreeWalker(apart, NodeFilter.SHOW_TEXT);
        let found = null;
        for (let t = walker.nextNode(); t && !found; t = walker.nextNode()) {
            if (t.data.endsWith(mark))
                found = t;
        }
        // A place inside a tag or a comment leaves no text: the place behind it.
        if (!found && !behindTag && html.indexOf('>', offset) > 0)
            return placeAt(html, html.indexOf('>', offset) + 1, true);
        if (!found || !apart.body || !apart.body.contains(found))
            return null;
        const barrier = found.parentNode.closest(noCaret);
        const target = barrier && apart.body.contains(barrier) ? barrier : found;
        const path = [];
        for (let n = target; n !== apart.body; n = n.parentNode)
            path.push(n);
        path.reverse();
        let parent = body;
        for (let i = 0; i < path.length; i++) {
            const index = Array.prototype.indexOf.call(path[i].parentNode.childNodes, path[i]);
            const here = parent.childNodes[index] || null;
            if (!here)
                return [parent, parent.childNodes.length];
            if (here.nodeName !== path[i].nodeName)
                return [parent, index];
            if (i + 1 < path.length)
                parent = here;
            else if (target === barrier)
                return [parent, index + 1];
            else if (here.nodeType === Node.TEXT_NODE)
                return [here, Math.min(here.data.length, found.data.length - mark.length)];
        }
        return null;
    }

    function select(start, end) {
        const sel = document.getSelection();
        const body = document.body;
        if (!sel || !body)
            return;
        const range = document.createRange();
        range.setStart(...(start || [body, 0]));
        if (end)
            range.setEnd(...end);
        sel.removeAllRanges();
        sel.addRange(range);
        const shown = range.startContainer.nodeType === Node.ELEMENT_NODE
            ? range.startContainer.childNodes[range.startOffset] || range.startContainer
            : range.startContainer.parentNode;
        if (shown && shown.nodeType === Node.ELEMENT_NODE && shown !== body)
            shown.scrollIntoView({ block: 'nearest' });
    }

    // The engine hands a value over as UTF-8, where a lone surrogate (the
    // mark of a byte kept from the page's file) has no place: a value that
    // holds one comes as JSON, whose escapes carry it.
    const lone = /[\ud800-\udbff](?![\udc00-\udfff])|(?:^|[^\ud800-\udbff])[\udc00-\udfff]/;
    const holdsLone = (v) => typeof v === 'string' ? lone.test(v)
                                                   : Array.isArray(v) && v.some(holdsLone);
    B.out = (v) => holdsLone(v) ? { qvJson: JSON.stringify([v]) } : v;

    function selectionRange() {
        const sel = document.getSelection();
        return sel && sel.rangeCount ? sel.getRangeAt(0) : null;
    }

    B.selectedText = function () {
        const sel = document.getSelection();
        return sel ? sel.toString() : '';
    };

    B.selectedHtml = function () {
        const range = selectionRange();
        if (!range)
            return '';
        if (B.editing)
            writeFormValues(document);
        const box = document.createElement('div');
        box.appendChild(range.cloneContents());
        return markupOf(box, false, true);
    };

    // Both at once, so the text a dialog shows and the markup it wraps
    // belong to the same selection.
    B.selection = function () {
        return [B.selectedText(), B.selectedHtml()];
    };

    // Inserts markup at the caret, replacing the selection, exactly as given.
    B.insertHtml = function (html) {
        if (window.qvEdit)
            return window.qvEdit.insertHtml(html);
        return false;
    };

    // A command that cannot apply where the selection stands says why.
    B.refuse = (why) => tell('refused', why);

    // Clipboard commands go through the engine, so the clipboard gets both
    // the markup and the text as a browser puts them there.
    B.command = function (name) {
        return document.execCommand(name, false, null);
    };
})();
