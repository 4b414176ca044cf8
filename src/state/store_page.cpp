#include "state/store_page.h"

#ifndef COACHLINE_STORE_PAGE_URL
#define COACHLINE_STORE_PAGE_URL "https://play.google.com/store/apps/details?id=com.coachline.bus"
#endif
#ifndef COACHLINE_DEVELOPER_PAGE_URL
#define COACHLINE_DEVELOPER_PAGE_URL \
  "https://play.google.com/store/apps/developer?id=Coachline+Games"
#endif

namespace cl {

std::string_view storePageUrl() {
  return COACHLINE_STORE_PAGE_URL;
}

std::string_view developerPageUrl() {
  return COACHLINE_DEVELOPER_PAGE_URL;
}

}  // namespace cl
