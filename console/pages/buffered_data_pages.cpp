// Tabs 17 and 18, the buffered-data reads and the buffering procedure. Their
// rows come with the buffered-data listings; until then the pages are empty.
#include "pages/page_set.h"

PageSpec BufferingPage3() { return {"CBufferingPage3", 136, {536, 326}, {}}; }

PageSpec BufferingProcedurePage() { return {"CBufferingProcedurePage", 142, {527, 326}, {}}; }
