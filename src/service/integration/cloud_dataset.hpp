// The cloud dataset for units that also see the packet component. Both framework headers declare
// the message constant kMsgSemJsonConnection in talvery::cloud (same text); the dataset's copy is
// renamed here, so the two headers may come in either order. Include this, not the dataset header.
#pragma once

#define kMsgSemJsonConnection kMsgSemJsonConnectionDataset
#include "framework/cloud/dataset/json_client_dataset.hpp"
#undef kMsgSemJsonConnection
