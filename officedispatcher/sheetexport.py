"""Exports the first worksheet of a workbook as a PDF of chunk pages through LibreOffice.

    sheetexport.py SOFFICE PROFILE_URL SOURCE OUTDIR RESULT DIRECTION

Starts SOFFICE headless with the private profile PROFILE_URL, listening on a pipe of its
own, opens SOURCE read-only with macros off, and cuts the used range of its first
worksheet into chunks of whole rows (DIRECTION 0) or whole columns (any other): each
chunk covers at most 16,777,216 square points and at most 12288 points along the cut.
Each chunk is printed on its own as OUTDIR/chunkN.pdf, on one page of its size without
margins, headers or footers; a chunk without anything to print (blank cells only) gets
no page, as LibreOffice leaves empty pages out. RESULT gets a JSON object: each chunk's
rows or columns and size in points, and the part of the sheet left out after 1000
chunks; or {"error": ...} when the workbook cannot be opened, has no worksheet, or its
first worksheet is empty. The exit status is 0 when RESULT was written.

LibreOffice's single-page export of a sheet stops drawing after about a thousand rows and
shrinks pages past 14400 points, so the chunks are printed as ordinary pages instead.
"""

import json
import os
import subprocess
import sys
import time
import uuid

AREA_BUDGET = 16777216   # square points a chunk may cover
LENGTH_BUDGET = 16383    # points along the cut ...
PICTURE_LIMIT = 12288    # ... and no more than a picture of 16384 pixels at 96 dpi
MAX_CHUNKS = 1000
HMM_PER_POINT = 2540.0 / 72.0   # LibreOffice measures in hundredths of a millimetre
PAGE_SLACK_HMM = 100            # a millimetre more than a chunk: rounding never spills a row


def budget_points(across):
    """Points along the cut a chunk may cover, for a sheet this many whole points across."""
    if across <= 0:
        return 0
    return min(AREA_BUDGET // across, LENGTH_BUDGET, PICTURE_LIMIT)


def find_chunk_end(start, remaining, budget, measure):
    """The last row (or column) of the chunk that begins at start.

    measure(a, b) gives the extent of rows a to b in whole points. Halves are tried from
    the largest down; a fitting half moves the start to its last row, which the next
    measurement counts again. A first row longer than the whole budget is a chunk alone.
    """
    while remaining > 1:
        half = remaining // 2
        extent = measure(start, start + half)
        if extent <= budget:
            start += half
            budget -= extent
            remaining -= half
        else:
            remaining = half
    return start


def plan_chunks(first, count, budget, measure, limit=MAX_CHUNKS):
    """Chunks (first, last) covering count rows from first, and the (first, last) left out
    after limit chunks, or None."""
    chunks = []
    start = first
    remaining = count
    while remaining > 0:
        if len(chunks) == limit:
            return chunks, (start, first + count - 1)
        end = find_chunk_end(start, remaining, budget, measure)
        chunks.append((start, end))
        remaining -= end - start + 1
        start = end + 1
    return chunks, None


def to_points(hmm):
    return hmm / HMM_PER_POINT


def property_value(name, value):
    from com.sun.star.beans import PropertyValue
    prop = PropertyValue()
    prop.Name = name
    prop.Value = value
    return prop


def connect(soffice, profile_url):
    import uno
    pipe = "velamor_" + uuid.uuid4().hex
    suite = subprocess.Popen([soffice, "-env:UserInstallation=" + profile_url, "--headless", "--invisible",
                              "--norestore", "--nolockcheck", "--nologo", "--nodefault",
                              "--accept=pipe,name=%s;urp;" % pipe], stdin=subprocess.DEVNULL)
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    # The caller's time limit ends a suite that never listens.
    while True:
        try:
            context = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return suite, context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except Exception:
            if suite.poll() is not None:
                raise RuntimeError("LibreOffice ended before it listened (exit %s)" % suite.returncode)
            time.sleep(0.25)


def used_range(sheet):
    """(first row, first column, last row, last column) of the used cells, or None."""
    from com.sun.star.table.CellContentType import EMPTY
    cursor = sheet.createCursor()
    cursor.gotoStartOfUsedArea(False)
    start = cursor.getRangeAddress()
    cursor.gotoEndOfUsedArea(False)
    end = cursor.getRangeAddress()
    if start.StartRow == end.EndRow and start.StartColumn == end.EndColumn:
        cell = sheet.getCellByPosition(start.StartColumn, start.StartRow)
        if cell.getType() == EMPTY:
            return None
    return start.StartRow, start.StartColumn, end.EndRow, end.EndColumn


def export_sheet(desktop, source, outdir, by_columns):
    import uno
    from com.sun.star.table import CellRangeAddress
    document = desktop.loadComponentFromURL(
        uno.systemPathToFileUrl(source), "_blank", 0,
        (property_value("Hidden", True), property_value("ReadOnly", True),
         property_value("MacroExecutionMode", 0), property_value("UpdateDocMode", 0)))
    if document is None or not hasattr(document, "Sheets"):
        return {"error": "open"}
    try:
        if document.Sheets.getCount() < 1:
            return {"error": "sheet"}
        sheet = document.Sheets.getByIndex(0)
        used = used_range(sheet)
        if used is None:
            return {"error": "empty"}
        row0, col0, row1, col1 = used

        def size_of(first, last):
            if by_columns:
                return sheet.getCellRangeByPosition(first, row0, last, row1).Size
            return sheet.getCellRangeByPosition(col0, first, col1, last).Size

        whole = sheet.getCellRangeByPosition(col0, row0, col1, row1).Size
        across = int(round(to_points(whole.Height if by_columns else whole.Width)))
        budget = budget_points(across)
        if budget <= 0:
            return {"error": "empty"}

        def measure(first, last):
            size = size_of(first, last)
            return int(to_points(size.Width if by_columns else size.Height))

        first, count = (col0, col1 - col0 + 1) if by_columns else (row0, row1 - row0 + 1)
        chunks, left_out = plan_chunks(first, count, budget, measure)

        style = document.StyleFamilies.getByName("PageStyles").getByName(sheet.PageStyle)
        for side in ("LeftMargin", "RightMargin", "TopMargin", "BottomMargin"):
            setattr(style, side, 0)
        style.HeaderIsOn = False
        style.FooterIsOn = False
        style.CenterHorizontally = False
        style.CenterVertically = False
        style.ScaleToPages = 0
        style.ScaleToPagesX = 0
        style.ScaleToPagesY = 0
        style.PageScale = 100
        described = []
        for number, (a, b) in enumerate(chunks):
            area = CellRangeAddress()
            area.Sheet = 0
            area.StartRow, area.EndRow = (row0, row1) if by_columns else (a, b)
            area.StartColumn, area.EndColumn = (a, b) if by_columns else (col0, col1)
            size = size_of(a, b)
            described.append({"first": a, "last": b, "width": to_points(size.Width), "height": to_points(size.Height)})
            if size.Width <= 0 or size.Height <= 0:
                continue  # hidden rows or columns only: nothing shows
            sheet.setPrintAreas((area,))
            style.Width = size.Width + PAGE_SLACK_HMM
            style.Height = size.Height + PAGE_SLACK_HMM
            target = os.path.join(outdir, "chunk%d.pdf" % number)
            document.storeToURL(uno.systemPathToFileUrl(target), (property_value("FilterName", "calc_pdf_Export"),))
        return {"byColumns": by_columns, "across": across, "budget": budget, "chunks": described,
                "leftOut": list(left_out) if left_out else None}
    finally:
        document.close(True)


def main(argv):
    if len(argv) != 7:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    soffice, profile_url, source, outdir, result_path, direction = argv[1:]
    try:
        import uno  # noqa: F401
    except ImportError:
        print("sheetexport: LibreOffice's Python bridge (python3-uno) is not installed", file=sys.stderr)
        return 4
    suite = None
    desktop = None
    try:
        suite, desktop = connect(soffice, profile_url)
        result = export_sheet(desktop, os.path.abspath(source), os.path.abspath(outdir), direction.strip() not in ("0", ""))
        with open(result_path, "w", encoding="utf-8") as out:
            json.dump(result, out)
        return 0
    except Exception as error:  # the suite's own exceptions have no common base here
        print("sheetexport: %s" % error, file=sys.stderr)
        return 3
    finally:
        if desktop is not None:
            try:
                desktop.terminate()
            except Exception:
                pass
        if suite is not None:
            try:
                suite.wait(60)
            except subprocess.TimeoutExpired:
                suite.kill()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
