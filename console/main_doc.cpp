/*
 * Leaves new-document handling to the base class and ignores the archive.
 */
#include "main_doc.h"

CMainDoc::CMainDoc() = default;

bool CMainDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CMainDoc::Serialize(CArchive& ar) { (void)ar; }
