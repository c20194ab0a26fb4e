/* The restorer's layout, derived from i686-w64-mingw32-ld --verbose. The headers take the file's first 0x400
   bytes and the code follows; the import tables fill up to file offset 0x1800, where the initialised data starts
   with the patch block, so the splitter's writer finds the fields at fixed file offsets. The strings,
   the import lookup table and the import names sit in the data behind the block, leaving the code its room. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .text __image_base__ + (__section_alignment__ < 0x1000 ? . : __section_alignment__) :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    . = ALIGN(0x200);
  }

  .rdata BLOCK(__section_alignment__) :
  {
    __restorer_rdata_begin = .;
    /* The image writer takes the import directory from the symbols ".idata$2" to ".idata$4" and the address
       table from ".idata$5" to ".idata$6", as addresses relative to the image base. */
    ".idata$2" = . - __image_base__;
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = . - __image_base__;
    ".idata$5" = . - __image_base__;
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    ".idata$6" = . - __image_base__;
    __restorer_rdata_end = .;
    . = __restorer_rdata_begin + 0x1400 - SIZEOF(.text);
  }
  ASSERT(__restorer_rdata_end - __restorer_rdata_begin <= 0x1400 - SIZEOF(.text),
         "restorer: code and import tables outgrew the 0x1400 bytes before the initialised data")

  .data BLOCK(__section_alignment__) :
  {
    KEEP (*(.patch))
    *(.data)
    *(.data2)
    *(SORT(.data$*))
    *(.rdata)
    *(SORT(.rdata$*))
    . = ALIGN(8);
    KEEP (SORT(*)(.idata$4))
    KEEP (SORT(*)(.idata$6))
    KEEP (SORT(*)(.idata$7))
  }

  .bss BLOCK(__section_alignment__) :
  {
    *(.bss)
    *(COMMON)
  }

  /* Nothing here runs before the entry point or unwinds, and the template carries no debugging data. */
  /DISCARD/ :
  {
    *(.debug$S)
    *(.debug$T)
    *(.debug$F)
    *(.drectve)
    *(.note.GNU-stack)
    *(.gnu.lto_*)
    *(.debug*)
    *(.zdebug*)
    *(.comment)
  }

  .rsrc BLOCK(__section_alignment__) : SUBALIGN(4)
  {
    KEEP (*(.rsrc))
    KEEP (*(.rsrc$*))
  }
  .reloc BLOCK(__section_alignment__) :
  {
    *(.reloc)
  }
}
