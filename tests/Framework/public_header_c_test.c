/* The public header compiled as C (C99): callers written in C use it too. */
#include "Framework/include/LUMA-K90Setup.h"

#include <stdio.h>

int main(void) {
  /* Declarations and the C types a caller builds on. */
  VLTDevRequest request = {0};
  VLTDeviceInterfaceRef device = NULL;
  VLTResult (*getProductId)(const char *, uint32_t *) = VLT_GetProductId;
  (void)request;
  (void)device;
  if (getProductId == NULL || VLT_FX_STATUS_SIZE != 38 || VLT_DEVICE_TABLE_SIZE != 128) {
    fprintf(stderr, "the header's declarations are not what callers expect\n");
    return 1;
  }
  return 0;
}
