! The records of the formatter benchmark (format_bench.cpp) written by
! gfortran: the same layouts and the same values, read from values.txt in
! the folder given as the argument.
!
! For each layout the program writes one pass over the values to
! gfortran_<key>.txt (compared byte for byte with the engine's records),
! then writes passes to a scratch file for at least half a second of CPU
! time and prints "<key> <CPU seconds per record>".  The scratch file is
! emptied every 16 passes, as the C++ side does.
program format_bench
  use, intrinsic :: iso_fortran_env, only: int64, real64
  implicit none
  integer, parameter :: dp = real64
  character(len=4096) :: dir
  integer :: nrows, k, u
  real(dp), allocatable :: g(:, :), f10(:), f12(:, :), e14(:, :), factor(:)
  integer, allocatable :: i10(:), i5(:), n(:, :)
  character(len=3), allocatable :: conn(:)

  call get_command_argument(1, dir)
  open (newunit=u, file=trim(dir)//'/values.txt', status='old', action='read')
  read (u, *) nrows
  allocate (g(6, nrows), f10(nrows), f12(3, nrows), e14(2, nrows), factor(nrows))
  allocate (i10(nrows), i5(nrows), n(6, nrows), conn(nrows))
  do k = 1, nrows
    read (u, *) g(:, k), i10(k), f10(k), i5(k), f12(:, k), e14(:, k), n(:, k), conn(k), factor(k)
  end do
  close (u)

  call run('g15', 1)
  call run('i10f10', 2)
  call run('ife', 3)
  call run('echo', 4)

contains

  subroutine pass(u, which)
    integer, intent(in) :: u, which
    integer :: k
    select case (which)
    case (1)
      do k = 1, nrows
        write (u, '(1P,10X,6(1X,G15.8))') g(:, k)
      end do
    case (2)
      do k = 1, nrows
        write (u, '(I10,F10.4)') i10(k), f10(k)
      end do
    case (3)
      do k = 1, nrows
        write (u, '(5X,I5,3F12.4,2E14.5)') i5(k), f12(:, k), e14(:, k)
      end do
    case default
      do k = 1, nrows
        write (u, '(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,8X,I5,8X,I5,6X,F10.4)') &
          n(1, k), conn(k), n(2:6, k), factor(k)
      end do
    end select
  end subroutine pass

  subroutine run(key, which)
    character(len=*), intent(in) :: key
    integer, intent(in) :: which
    integer :: u, passes
    integer(int64) :: records
    real(dp) :: t0, t1

    open (newunit=u, file=trim(dir)//'/gfortran_'//key//'.txt', status='replace', action='write')
    call pass(u, which)
    close (u)

    open (newunit=u, file=trim(dir)//'/gfortran_bench.tmp', status='replace', action='write')
    call pass(u, which)
    records = 0
    passes = 0
    call cpu_time(t0)
    do
      call pass(u, which)
      records = records + nrows
      passes = passes + 1
      if (mod(passes, 16) == 0) then
        close (u)
        open (newunit=u, file=trim(dir)//'/gfortran_bench.tmp', status='replace', action='write')
      end if
      call cpu_time(t1)
      if (t1 - t0 >= 0.5_dp .and. records >= 4*nrows) exit
    end do
    close (u, status='delete')
    print '(A,1X,ES16.9)', key, (t1 - t0)/real(records, dp)
  end subroutine run

end program format_bench
