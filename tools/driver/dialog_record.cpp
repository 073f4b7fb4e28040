#include "driver/dialog_record.h"

std::vector<TDialogVillageRequest> gDialogVillageRequests;

namespace {

class TDialogRecord : public TDialogVillageListener {
public:
    void Requested(const TDialogVillageRequest& request) override { gDialogVillageRequests.push_back(request); }
    void Reset() override { gDialogVillageRequests.clear(); }
};

TDialogRecord gRecord;
// Linked in through the log's name, the record listens before main runs.
const bool gListening = (gDialogVillageListener = &gRecord, true);

}  // namespace
