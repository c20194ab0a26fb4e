/* The restorer's layout, derived from i686-w64-mingw32-ld --verbose. The headers take the file's first 0x400
   bytes; the import tables and read-only data follow, padded up to file offset 0x1800, where the initialised
   data starts with the patch block and the check block, so the splitter's writer finds them at fixed file
   offsets. The code and the box's texts, which grow with the program, come after the data, where they move
   nothing the writer relies on; they share one section, which saves the padding of a second. The box's table of
   wordings and its first lines (its objects' named sections) fill the room left in the lead. The CRC's constant
   tables no longer fit the lead beside the colours' code and texts: they follow the patch and check blocks in the
   data, in room its file alignment leaves anyway. */
OUTPUT_FORMAT(pei-i386)
SECTIONS
{
  . = SIZEOF_HEADERS;
  . = ALIGN(__section_alignment__);
  .rdata __image_base__ + (__section_alignment__ < 0x1000 ? . : __section_alignment__) :
  {
    __restorer_lead_begin = .;
    /* The image writer takes the import directory from the symbols ".idata$2" to ".idata$4" and the address
       table from ".idata$5" to ".idata$6", as addresses relative to the image base. */
    ".idata$2" = . - __image_base__;
    KEEP (SORT(*)(.idata$2))
    KEEP (SORT(*)(.idata$3))
    LONG (0); LONG (0); LONG (0); LONG (0); LONG (0);
    ".idata$4" = . - __image_base__;
    KEEP (SORT(*)(.idata$4))
    ".idata$5" = . - __image_base__;
    __IAT_start__ = .;
    KEEP (SORT(*)(.idata$5))
    __IAT_end__ = .;
    ".idata$6" = . - __image_base__;
    KEEP (SORT(*)(.idata$6))
    /* The libraries' names, which the directory refers to, from each import library's closing member. Each
       imported function's member adds a word here too, which only draws the library's opening member into the
       link and which nothing refers to: those words are discarded below. */
    KEEP (SORT(*t.o)(.idata$7))
    EXCLUDE_FILE (*outcome_text.cpp.obj *Crc32.cpp.obj) *(.rdata)
    EXCLUDE_FILE (*Crc32.cpp.obj) *(SORT(.rdata$*))
    __restorer_lead_end = .;
    . = __restorer_lead_begin + 0x1400;
  }
  ASSERT(__restorer_lead_end - __restorer_lead_begin <= 0x1400,
         "restorer: import tables and read-only data outgrew the 0x1400 bytes before the initialised data")

  .data BLOCK(__section_alignment__) :
  {
    KEEP (*(.patch))
    *(.data)
    *(.data2)
    *(SORT(.data$*))
    *Crc32.cpp.obj(.rdata)
    *Crc32.cpp.obj(SORT(.rdata$*))
  }

  .text BLOCK(__section_alignment__) :
  {
    *(.text)
    *(SORT(.text$*))
    *(.text.*)
    *(.rdata)
    *(SORT(.rdata$*))
  }

  /* Zeroed data takes no room in the file, whichever section the compiler named for it. */
  .bss BLOCK(__section_alignment__) :
  {
    *(.bss)
    *(.bss.*)
    *(COMMON)
  }

  /* Nothing here runs before the entry point or unwinds, and the template carries no debugging data, nor the
     import members' words that only draw their libraries in. */
  /DISCARD/ :
  {
    *(.idata$7)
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
